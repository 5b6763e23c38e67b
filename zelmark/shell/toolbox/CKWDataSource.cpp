/*
 * Carries one dragged object as a kind and a name, and encodes the pair into payload bytes when a
 * receiver asks for them. On the receiving side payload_of goes the other way, from the same MIME
 * type back to a decoded payload.
 */
#include "zelmark/shell/toolbox/CKWDataSource.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <utility>

#include "zelmark/components/ComponentNames.h"
#include "zelmark/components/ObjectDragPayload.h"

namespace zelmark {

CKWDataSource::CKWDataSource(std::int32_t kind, std::string name) : m_nKind(kind), m_strName(std::move(name)) {}

std::optional<object_drag_payload> CKWDataSource::payload_of(const QMimeData* data) {
    const QString mime = QString::fromLatin1(kObjectDragMimeType);
    if (!data || !data->hasFormat(mime)) return std::nullopt;
    const QByteArray bytes = data->data(mime);
    // The view points into `bytes`, so that array has to outlive the decoding call.
    return decode_drag_payload(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                               component_folder());
}

QStringList CKWDataSource::formats() const { return {QString::fromLatin1(kObjectDragMimeType)}; }

bool CKWDataSource::hasFormat(const QString& mime_type) const {
    return mime_type == QLatin1String(kObjectDragMimeType);
}

QVariant CKWDataSource::retrieveData(const QString& mime_type, QMetaType) const {
    // An invalid QVariant is Qt's answer for a format that is not there.
    if (!hasFormat(mime_type)) return {};
    const std::string bytes = encode_drag_payload(m_nKind, m_strName);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace zelmark
