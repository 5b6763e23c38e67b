#pragma once
// The data of a drag that leaves the tool box: a kind and a name, rendered on request as the
// drag payload under the program's own MIME type.
#include <QMimeData>

#include <cstdint>
#include <string>

namespace zelmark {

class CKWDataSource : public QMimeData {
public:
    CKWDataSource(std::int32_t kind, std::string name);

    std::int32_t kind() const { return m_nKind; }
    const std::string& name() const { return m_strName; }

    QStringList formats() const override;
    bool hasFormat(const QString& mime_type) const override;

protected:
    // The payload for the program's MIME type; nothing for any other.
    QVariant retrieveData(const QString& mime_type, QMetaType type) const override;

private:
    std::int32_t m_nKind;
    std::string m_strName;
};

} // namespace zelmark
