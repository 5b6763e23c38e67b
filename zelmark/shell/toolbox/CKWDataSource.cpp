#include "zelmark/shell/toolbox/CKWDataSource.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <utility>

#include "zelmark/components/ObjectDragPayload.h"

namespace zelmark {

CKWDataSource::CKWDataSource(std::int32_t kind, std::string name) : m_nKind(kind), m_strName(std::move(name)) {}

QStringList CKWDataSource::formats() const { return {QString::fromLatin1(kObjectDragMimeType)}; }

bool CKWDataSource::hasFormat(const QString& mime_type) const {
    return mime_type == QLatin1String(kObjectDragMimeType);
}

QVariant CKWDataSource::retrieveData(const QString& mime_type, QMetaType) const {
    if (!hasFormat(mime_type)) return {};
    const std::string bytes = encode_drag_payload(m_nKind, m_strName);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace zelmark
