#pragma once
// What every fuzz target shares: a private temporary home for everything a reader may write, an
// offscreen Qt application, quiet message boxes, and a cursor over the input bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ui/MessageSink.h"

namespace fuzz {

// Once per process: points HOME, TMPDIR, ZELMARK_HOME and the XDG folders into a new temporary
// folder (removed at exit), makes the offscreen Qt application and installs the quiet sink.
void setup();
// Ends the Qt application (the replay runner calls it before exit, so nothing shows as leaked).
void teardown();
// The temporary folder of the process.
const std::filesystem::path& temp_dir();
// Writes `bytes` to `name` in the temporary folder and returns its path.
std::filesystem::path write_temp(const std::string& name, std::string_view bytes);
// Answers every message box with OK and runs no modal dialog.
platform::MessageSink& quiet_sink();

// With ZELMARK_FUZZ_VERBOSE set, writes what became of an input to stderr (for corpus work).
void note(const char* what);

// Reads the input from the front; past its end every read gives zeros or an empty text.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(byte()) << (8 * i);
        return v;
    }
    // A text of at most `max` bytes whose length is the next byte.
    std::string text(std::size_t max = 255) {
        std::size_t n = byte();
        if (n > max) n = max;
        return take(n);
    }
    std::string take(std::size_t n) {
        if (n > size_ - pos_) n = size_ - pos_;
        std::string s(reinterpret_cast<const char*>(data_) + pos_, n);
        pos_ += n;
        return s;
    }
    std::string rest() { return take(size_ - pos_); }
    std::size_t left() const { return size_ - pos_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace fuzz
