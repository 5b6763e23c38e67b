#pragma once
// The data of a drag that leaves the tool box: a kind and a name, rendered on request as the
// drag payload under the program's own MIME type.
#include <QMimeData>

#include <cstdint>
#include <optional>
#include <string>

#include "zelmark/components/ObjectDragPayload.h"

namespace zelmark {

class CKWDataSource : public QMimeData {
public:
    CKWDataSource(std::int32_t kind, std::string name);

    std::int32_t kind() const { return m_nKind; }
    const std::string& name() const { return m_strName; }

    // The checked payload of a drag's data, as the editing view takes it at a drop: only data
    // under the program's own type, and component files only inside the component folder.
    static std::optional<object_drag_payload> payload_of(const QMimeData* data);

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
