#pragma once
// The base of the date and time sources: the clock, moved by the source's offset, in one of the
// source's layouts.
#include <cstddef>
#include <string>
#include <vector>

#include "printalk/CDataSourceBase.h"
#include "zelmark/rules/CClock.h"

namespace printalk {

class CDataSource_Clock : public CDataSourceBase {
public:
    ~CDataSource_Clock() override;

    std::string get_print_text(const ObjectList&) override { return get_text(); }
    std::string get_value_text(const ObjectList&) override { return get_text(); }
    std::string get_text() override;
    void set_value(const std::string& v) override { value_text = v; }
    // The settings' values: each ";" or "," ends one; what follows the last becomes the last one.
    void parse_settings(const std::string& settings) override;

    // The text of a moment by layout n.
    virtual std::string format(const zelmark::SYSTEMTIME& t, int n, bool chinese) const = 0;

    std::string value_text;
    std::string layout;

protected:
    // A source of `value_count` settings values.
    explicit CDataSource_Clock(std::size_t value_count) : value_count_(value_count) {}
    // The moment shown: `now` moved by the offset.
    virtual zelmark::SYSTEMTIME moved(const zelmark::SYSTEMTIME& now) = 0;
    // The settings' values, `value_count` of them (missing ones empty).
    virtual void read_values(const std::vector<std::string>& values) = 0;

private:
    std::size_t value_count_;
};

} // namespace printalk
