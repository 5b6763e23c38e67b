#include "platform/printing/QtPapers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPageSize>
#include <QSize>
#include <QSizeF>

#include "platform/text/Text.h"

namespace platform::qtpapers {

namespace {
constexpr std::size_t kPaperNameBytes = 63; // paper names are 64-byte fields with the NUL
}

std::pair<int, int> tenths_of_mm(const QPageSize& ps) {
    QSizeF d = ps.definitionSize();
    switch (ps.definitionUnits()) {
    case QPageSize::Millimeter:
        return {static_cast<int>(std::lround(d.width() * 10)), static_cast<int>(std::lround(d.height() * 10))};
    case QPageSize::Inch:
        return {static_cast<int>(std::lround(d.width() * 254)), static_cast<int>(std::lround(d.height() * 254))};
    default: {
        QSizeF mm = ps.size(QPageSize::Millimeter);
        return {static_cast<int>(std::lround(mm.width() * 10)), static_cast<int>(std::lround(mm.height() * 10))};
    }
    }
}

std::string paper_name(const QPageSize& ps) {
    std::string name;
    switch (ps.id()) {
    case QPageSize::A3: name = "A3"; break;
    case QPageSize::A4: name = "A4"; break;
    case QPageSize::A5: name = "A5"; break;
    case QPageSize::A6: name = "A6"; break;
    case QPageSize::Letter: name = "Letter"; break;
    case QPageSize::Legal: name = "Legal"; break;
    default: name = ps.name().toStdString();
    }
    return text::cut_utf8(name, kPaperNameBytes);
}

std::optional<PaperPoints> standard_points(double width, double length, const std::string& name) {
    auto tenths = [](double points) { return static_cast<int>(std::lround(points * 254 / 72)); };
    const std::pair<int, int> size(tenths(width), tenths(length));
    std::string key = name;
    if (key.ends_with(".Borderless")) key.resize(key.size() - std::strlen(".Borderless"));
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size_id = static_cast<QPageSize::PageSizeId>(id);
        if (size_id == QPageSize::Custom) continue;
        const QPageSize standard(size_id);
        const QSize points = standard.sizePoints();
        const bool named = !key.empty() && QPageSize::key(size_id).toStdString() == key &&
                           std::abs(points.width() - width) < 1 && std::abs(points.height() - length) < 1;
        if (named || tenths_of_mm(standard) == size)
            return PaperPoints{static_cast<double>(points.width()), static_cast<double>(points.height())};
    }
    return std::nullopt;
}

void append(std::vector<PaperInfo>& list, const QPageSize& ps) {
    PaperInfo p;
    p.code = static_cast<short>(ps.windowsId());
    auto taken = [&](short code) {
        return std::any_of(list.begin(), list.end(), [&](const PaperInfo& q) { return q.code == code; });
    };
    if (p.code <= 0 || p.code >= DMPAPER_USER || taken(p.code)) {
        short next = DMPAPER_USER + 1;
        for (const PaperInfo& q : list) next = std::max<short>(next, static_cast<short>(q.code + 1));
        p.code = next;
    }
    p.name = paper_name(ps);
    std::tie(p.width, p.length) = tenths_of_mm(ps);
    list.push_back(std::move(p));
}

} // namespace platform::qtpapers
