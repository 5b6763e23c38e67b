#pragma once
// The result set of the data-access layer: a static view over one ODBC statement, positioned by
// absolute row number (1 = first), with the fields' names, types and defined sizes, and new rows
// added to the table it reads.
#include <string>
#include <vector>

#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/database/_variant_t.h"
#include "zelfeed_export.h"

namespace zelfeed {

class AdoConnection;

class ZELFEED_EXPORT AdoRecordset {
public:
    enum ObjectState { adStateClosed = 0, adStateOpen = 1 };
    // Data type codes of the fields.
    enum DataType {
        adSmallInt = 2,
        adInteger = 3,
        adSingle = 4,
        adDouble = 5,
        adCurrency = 6,
        adDate = 7,
        adBoolean = 11,
        adVariant = 12,
        adDecimal = 14,
        adUnsignedTinyInt = 17,
        adBigInt = 20,
        adGUID = 72,
        adBinary = 128,
        adChar = 129,
        adWChar = 130,
        adNumeric = 131,
        adDBDate = 133,
        adDBTime = 134,
        adDBTimeStamp = 135,
        adVarChar = 200,
        adLongVarChar = 201,
        adVarWChar = 202,
        adLongVarWChar = 203,
        adVarBinary = 204,
        adLongVarBinary = 205,
        adTinyInt = 16
    };
    struct Field {
        std::string Name;
        int Type = adVarChar;
        long long DefinedSize = 0;
    };

    // The longest column name a driver's description of a result gives whole (its room, counted in
    // 16 bits, holds the terminator too): a name of this length may be the start of a longer one.
    static constexpr std::size_t kLongestName = 32766;

    AdoRecordset() = default;
    ~AdoRecordset();
    AdoRecordset(const AdoRecordset&) = delete;
    AdoRecordset& operator=(const AdoRecordset&) = delete;

    int State() const { return open_ ? adStateOpen : adStateClosed; }
    // Runs a select on an open connection; adErrObjectOpen when already open.
    void Open(const std::string& sql, AdoConnection& connection);
    // The connection's tables (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE, DESCRIPTION),
    // restricted to the given table types ("" = all).
    void OpenSchemaTables(AdoConnection& connection, const std::string& table_types);
    void Close();

    bool EndOfFile() const { return eof_; }
    long long AbsolutePosition() const { return eof_ ? -3 : pos_; }
    void SetAbsolutePosition(long long position);
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    // The number of rows of the result, counted by stepping past the last one without reading
    // their values; the result is then at its end.
    long long CountRows();

    long FieldCount() const { return static_cast<long>(fields_.size()); }
    const Field& GetField(long index) const;
    // Field index by name (the first equal name); throws adErrItemNotFound.
    long FieldIndex(const std::string& name) const;
    // The current row's value; throws adErrNoCurrentRecord at the end.
    _variant_t GetCollect(long index) const;
    _variant_t GetCollect(const std::string& name) const { return GetCollect(FieldIndex(name)); }

    // New rows for the table that the open select reads ("Select * From [T]"): collected by
    // AddNew and PutCollect, written by Update in one transaction.
    void AddNew();
    void PutCollect(long index, const _variant_t& value);
    void Update();

private:
    // Frees the statement, given back to its connection first; a statement the connection freed is
    // null already.
    void free_statement();
    void execute();
    bool fetch(bool read);
    void require_open() const;
    // Open, on a connection still open.
    void require_statement() const;

    AdoConnection* connection_ = nullptr;
    odbc::StmtHandle stmt_; // kept by the connection while it is set
    bool open_ = false;
    bool schema_ = false;
    std::string sql_;
    std::string types_;
    std::vector<Field> fields_;
    std::vector<short> sql_types_;
    std::vector<_variant_t> row_;
    long long pos_ = 0; // absolute position of the current row (0 before the first fetch)
    bool eof_ = true;
    std::vector<std::vector<_variant_t>> added_;
};

} // namespace zelfeed
