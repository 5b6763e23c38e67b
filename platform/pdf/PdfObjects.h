#pragma once
// The numbered objects of a PDF document being written, as the parts that write its shared
// resources (fonts, pictures) see them.
#include <string_view>

namespace platform::pdf {

class ObjectSink {
public:
    virtual ~ObjectSink() = default;
    // A new object number, to be written later through put or put_stream.
    virtual int reserve() = 0;
    // Object `number` whose body is `body` (a dictionary, an array, a number).
    virtual void put(int number, std::string_view body) = 0;
    // Object `number` as a stream: `dictionary` holds the entries of its dictionary without
    // /Length and /Filter, which the sink adds; the data is compressed when `compress`.
    virtual void put_stream(int number, std::string_view dictionary, std::string_view data, bool compress = true) = 0;
};

} // namespace platform::pdf
