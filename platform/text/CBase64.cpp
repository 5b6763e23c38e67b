#include "platform/text/CBase64.h"

#include <QByteArray>

namespace platform::text {

namespace {

bool in_alphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string CBase64::encode(const void* data, std::size_t length, int) {
    // A failed allocation passes out as std::bad_alloc, to the caller's handler.
    const QByteArray text =
        QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(length)).toBase64();
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

std::string CBase64::decode(std::string_view text) {
    // "=" or any other character outside the alphabet ends the text; what stands before it is
    // decoded without padding (a last group of one character gives nothing).
    std::size_t end = 0;
    while (end < text.size() && in_alphabet(text[end])) ++end;
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(end)));
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace platform::text
