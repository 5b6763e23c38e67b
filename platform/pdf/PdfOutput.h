#pragma once
// The file of a PDF document being written: numbered objects with their offsets for the
// cross-reference table, and one page content stream at a time, compressed into the file as it is
// written. Objects put while a content stream is open wait, compressed, until the stream ends.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

#include "platform/pdf/PdfObjects.h"

namespace platform::pdf {

// Appends `v` and a space, in the fewest characters with `decimals` places at most (never an
// exponent, which PDF does not read).
void append_number(std::string& s, double v, int decimals = 4);
void append_int(std::string& s, long long v);
// The same written at `to`, which has room for kNumberRoom characters; the end of what was written.
inline constexpr int kNumberRoom = 32;
char* put_number(char* to, double v, int decimals = 4);
char* put_int(char* to, long long v);

// Data compressed as it is added, in zlib's format (/FlateDecode).
class Deflated {
public:
    // `expected`: how many bytes will be added, when known.
    explicit Deflated(std::size_t expected = 0);
    ~Deflated();
    Deflated(const Deflated&) = delete;
    Deflated& operator=(const Deflated&) = delete;

    void add(std::string_view bytes);
    // The compressed data; false when zlib failed.
    bool finish();
    std::string take() { return std::move(out_); }

private:
    void run(int flush);
    z_stream zs_{};
    bool open_ = false, ok_ = false;
    std::string out_;
};

class PdfOutput final : public ObjectSink {
public:
    PdfOutput() = default;
    ~PdfOutput() override;
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // Creates the file and writes the header. False when it cannot be created.
    bool open(const std::string& path);
    // Writes the cross-reference table and the trailer and closes the file. False when any
    // write failed.
    bool close(int catalog, int info);
    // False once a write has failed.
    bool ok() const { return ok_; }
    // Why the first failure happened (the system's reason, "No space left on device"); empty
    // while none has.
    const std::string& error() const { return error_; }

    int reserve() override;
    void put(int number, std::string_view body) override;
    void put_stream(int number, std::string_view dictionary, std::string_view data, bool compress = true) override;
    // Object `number` as a stream of the data added to `packed`, which this finishes.
    void put_stream(int number, std::string_view dictionary, Deflated& packed);

    // Opens stream object `number`, its length the object `length_number` written when it ends.
    void begin_content(int number, int length_number);
    // What the content stream holds and has not yet compressed: append to it, then call
    // content_written().
    std::string& content() { return buffer_; }
    void content_written() {
        if (buffer_.size() >= kChunk) deflate_buffer(false);
    }
    // Ends the content stream, then writes the objects put while it was open.
    void end_content();
    bool in_content() const { return in_content_; }

private:
    static constexpr std::size_t kChunk = 16 * 1024;
    void write(std::string_view bytes);
    // Marks the output failed, for the reason `error_number` gives (0: `reason`) unless it has
    // failed before.
    void fail(int error_number, const char* reason = nullptr);
    void deflate_buffer(bool finish);
    void start_object(std::string& to, int number);
    // Object `number` whose body is `head`, `data` and `tail`; `data` is taken when the object
    // waits for the content stream to end.
    void put_object(int number, std::string_view head, std::string&& data, std::string_view tail);

    std::FILE* file_ = nullptr;
    std::uint64_t position_ = 0;
    bool ok_ = true;
    std::string error_;
    std::vector<std::uint64_t> offsets_{0}; // by object number; 0 = not written
    z_stream zs_{};
    bool deflating_ = false;
    bool in_content_ = false;
    int length_number_ = 0;
    std::uint64_t stream_start_ = 0;
    std::string buffer_;
    std::vector<unsigned char> deflated_;
    std::vector<std::string> pending_;                         // objects put during a stream
    std::size_t pending_size_ = 0;                             // their bytes
    std::vector<std::pair<int, std::size_t>> pending_offsets_; // their numbers and offsets in them
};

} // namespace platform::pdf
