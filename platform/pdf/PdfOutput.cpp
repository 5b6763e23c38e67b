/*
 * Builds a PDF file front to back, noting where each object starts so that the closing table can
 * point at it. Numbers come from reserve(), bodies go out through put_object(), and whatever
 * reaches the disk passes through write(), which keeps the running offset the table relies on.
 * Page contents gather in a buffer that is deflated straight into the file, while objects put
 * meanwhile are queued in memory and follow when the stream ends. The order is open(), then
 * objects and content streams, then close(). The first failure is kept, and close() reports it.
 */
#include "platform/pdf/PdfOutput.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace platform::pdf {

// Digits and sign of a long long take 20 characters at most, so kNumberRoom leaves space for the
// trailing blank. That blank separates tokens, which is why callers append the next word without
// one.
char* put_int(char* to, long long v) {
    char* end = std::to_chars(to, to + kNumberRoom - 1, v).ptr;
    *end = ' ';
    return end + 1;
}

char* put_number(char* to, double v, int decimals) {
    // NaN and infinity have no form in PDF, so they are written as 0.
    if (!std::isfinite(v)) v = 0;
    // Far beyond any page, and within what readers take as a real number.
    v = std::clamp(v, -1e9, 1e9);
    const double whole = std::nearbyint(v);
    static constexpr double kHalfUnit[] = {0.5, 0.05, 0.005, 5e-4, 5e-5, 5e-6, 5e-7, 5e-8, 5e-9};
    // A value that would round to a whole number takes the quicker integer path: with 4 decimals
    // 0.99996 is 0.00004 from 1, under the half unit of 0.00005, and becomes "1". A tiny negative
    // such as -0.00001 becomes plain "0" the same way.
    if (std::fabs(v - whole) < kHalfUnit[std::clamp(decimals, 0, 8)]) return put_int(to, static_cast<long long>(whole));
    char* end = std::to_chars(to, to + kNumberRoom - 1, v, std::chars_format::fixed, std::clamp(decimals, 0, 8)).ptr;
    while (end > to && end[-1] == '0') --end;
    if (end > to && end[-1] == '.') --end;
    // A negative value exactly half a unit from zero misses the integer path and can still round
    // to "-0" here; the sign is dropped.
    if (end - to == 2 && to[0] == '-' && to[1] == '0') {
        to[0] = '0';
        end = to + 1;
    }
    *end = ' ';
    return end + 1;
}

void append_int(std::string& s, long long v) {
    char buf[kNumberRoom];
    s.append(buf, put_int(buf, v));
}

void append_number(std::string& s, double v, int decimals) {
    char buf[kNumberRoom];
    s.append(buf, put_number(buf, v, decimals));
}

Deflated::Deflated(std::size_t expected) {
    open_ = ok_ = deflateInit(&zs_, Z_DEFAULT_COMPRESSION) == Z_OK;
    // Room for the most it can take, which is taken from the system only as it is written.
    if (ok_ && expected) out_.reserve(deflateBound(&zs_, static_cast<uLong>(expected)));
}

Deflated::~Deflated() {
    if (open_) deflateEnd(&zs_);
}

// Without a flush, a full output buffer means zlib may hold more, so the loop goes on until some
// room is left over. When finishing, only Z_STREAM_END tells that the trailer is out.
void Deflated::run(int flush) {
    char buf[16 * 1024];
    int rc = Z_OK;
    do {
        zs_.next_out = reinterpret_cast<Bytef*>(buf);
        zs_.avail_out = sizeof buf;
        rc = deflate(&zs_, flush);
        if (rc == Z_STREAM_ERROR) {
            ok_ = false;
            return;
        }
        out_.append(buf, sizeof buf - zs_.avail_out);
    } while (flush == Z_FINISH ? rc != Z_STREAM_END : zs_.avail_out == 0);
}

void Deflated::add(std::string_view bytes) {
    if (!ok_ || !open_ || bytes.empty()) return;
    zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs_.avail_in = static_cast<uInt>(bytes.size());
    run(Z_NO_FLUSH);
}

// Works once: the zlib state is released here, so a second call returns false and a later add()
// does nothing. After a failure the state is left for the destructor to release.
bool Deflated::finish() {
    if (!ok_ || !open_) return false;
    zs_.next_in = nullptr;
    zs_.avail_in = 0;
    run(Z_FINISH);
    deflateEnd(&zs_);
    open_ = false;
    return ok_;
}

PdfOutput::~PdfOutput() {
    if (deflating_) deflateEnd(&zs_);
    if (file_) std::fclose(file_);
}

// Later failures leave error_ alone, since they usually follow from the first one.
void PdfOutput::fail(int error_number, const char* reason) {
    if (ok_) error_ = error_number ? std::strerror(error_number) : reason ? reason : "";
    ok_ = false;
}

bool PdfOutput::open(const std::string& path) {
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        fail(errno, "the file cannot be created");
        return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    // zlib's own window and blocks for the page contents: its state takes 256 kB for the whole job,
    // and a smaller one (96 kB) costs a tenth more of the time spent compressing.
    if (const int rc = deflateInit2(&zs_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY); rc != Z_OK) {
        fail(rc == Z_MEM_ERROR ? ENOMEM : 0, "zlib cannot compress");
        return false;
    }
    deflating_ = true;
    deflated_.resize(kChunk);
    buffer_.reserve(kChunk + 4096);
    // The four bytes above 127 mark the file as binary for tools that would otherwise treat it as
    // text. The header takes 15 bytes, so no object can start at offset 0, which leaves 0 free to
    // mean "not written" in offsets_.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    return ok_;
}

void PdfOutput::write(std::string_view bytes) {
    if (!file_ || bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(errno, "a write failed");
    // Counted even when the write fell short: ok_ is false by then, and the offsets no longer
    // matter.
    position_ += bytes.size();
}

int PdfOutput::reserve() {
    // Slot 0 is there from the start, so the first number given is 1.
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size() - 1);
}

void PdfOutput::start_object(std::string& to, int number) {
    append_int(to, number);
    to += "0 obj\n";
}

void PdfOutput::put(int number, std::string_view body) { put_object(number, body, {}, {}); }

void PdfOutput::put_object(int number, std::string_view head, std::string&& data, std::string_view tail) {
    std::string start;
    start_object(start, number);
    start += head;
    static constexpr std::string_view kEnd = "\nendobj\n";
    if (in_content_) {
        // Where the object will land is unknown until the content stream ends, so its offset is
        // kept relative to the start of the queue. After a queued object of 100 bytes the next one
        // is noted at 100.
        pending_offsets_.emplace_back(number, pending_size_);
        auto add = [this](std::string&& part) {
            pending_size_ += part.size();
            pending_.push_back(std::move(part));
        };
        add(std::move(start));
        if (!data.empty()) add(std::move(data));
        std::string end(tail);
        end += kEnd;
        add(std::move(end));
        return;
    }
    if (number > 0 && static_cast<std::size_t>(number) < offsets_.size()) offsets_[number] = position_;
    write(start);
    write(data);
    write(tail);
    write(kEnd);
}

namespace {
// A stream object's dictionary with its length, up to the stream keyword.
std::string stream_head(std::string_view dictionary, std::size_t length, std::string_view filter) {
    std::string head = "<<";
    head.append(dictionary);
    head += " /Length ";
    append_int(head, static_cast<long long>(length));
    head.append(filter);
    head += ">>\nstream\n";
    return head;
}
} // namespace

void PdfOutput::put_stream(int number, std::string_view dictionary, std::string_view data, bool compress) {
    if (compress) {
        Deflated packed(data.size());
        packed.add(data);
        put_stream(number, dictionary, packed);
        return;
    }
    // The newline before endstream belongs to the tail, so /Length does not count it.
    put_object(number, stream_head(dictionary, data.size(), ""), std::string(data), "\nendstream");
}

void PdfOutput::put_stream(int number, std::string_view dictionary, Deflated& packed) {
    // Finishing must come before take(): it flushes the last bytes, and /Length needs the final
    // size.
    if (!packed.finish()) fail(0, "zlib cannot compress");
    std::string data = packed.take();
    std::string head = stream_head(dictionary, data.size(), "/Filter /FlateDecode ");
    put_object(number, head, std::move(data), "\nendstream");
}

// The length is not known before the data is compressed, so /Length refers to another object that
// end_content() writes. Any earlier content stream must have been ended, because zs_, buffer_ and
// stream_start_ serve one stream at a time.
void PdfOutput::begin_content(int number, int length_number) {
    std::string s;
    start_object(s, number);
    s += "<< /Length ";
    append_int(s, length_number);
    s += "0 R /Filter /FlateDecode >>\nstream\n";
    if (number > 0 && static_cast<std::size_t>(number) < offsets_.size()) offsets_[number] = position_;
    write(s);
    stream_start_ = position_;
    length_number_ = length_number;
    in_content_ = true;
    buffer_.clear();
}

void PdfOutput::deflate_buffer(bool finish) {
    zs_.next_in = reinterpret_cast<Bytef*>(buffer_.data());
    zs_.avail_in = static_cast<uInt>(buffer_.size());
    int rc = Z_OK;
    do {
        zs_.next_out = deflated_.data();
        zs_.avail_out = static_cast<uInt>(deflated_.size());
        rc = deflate(&zs_, finish ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_ERROR) {
            fail(0, "zlib cannot compress");
            break;
        }
        write(std::string_view(reinterpret_cast<const char*>(deflated_.data()), deflated_.size() - zs_.avail_out));
    } while (finish ? rc != Z_STREAM_END : zs_.avail_out == 0);
    buffer_.clear();
}

void PdfOutput::end_content() {
    if (!in_content_) return;
    deflate_buffer(true);
    // Readies the same zlib state for the next page without allocating it anew.
    deflateReset(&zs_);
    const std::uint64_t length = position_ - stream_start_;
    write("\nendstream\nendobj\n");
    // Cleared before put(), or the length object would join the queue instead of going straight to
    // the file.
    in_content_ = false;
    std::string len;
    append_int(len, static_cast<long long>(length));
    put(length_number_, len);
    // Taken after the length object, where the queue begins: with a base of 5000, objects noted at
    // 0 and 100 get the offsets 5000 and 5100.
    const std::uint64_t base = position_;
    for (const auto& [number, at] : pending_offsets_)
        if (number > 0 && static_cast<std::size_t>(number) < offsets_.size()) offsets_[number] = base + at;
    for (const std::string& part : pending_) write(part);
    pending_.clear();
    pending_.shrink_to_fit();
    pending_size_ = 0;
    pending_offsets_.clear();
}

bool PdfOutput::close(int catalog, int info) {
    if (!file_) return false;
    // An open page is ended first, so its queued objects have their offsets before the table is
    // made.
    end_content();
    const std::uint64_t xref = position_;
    std::string s = "xref\n0 ";
    append_int(s, static_cast<long long>(offsets_.size()));
    s += "\n0000000000 65535 f \n";
    char entry[32];
    // Each entry must be exactly 20 bytes, line end included, as readers find entry n by
    // multiplying; hence the space before the newline.
    for (std::size_t i = 1; i < offsets_.size(); ++i) {
        // An object reserved and never written is free.
        if (offsets_[i])
            std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[i]));
        else std::snprintf(entry, sizeof entry, "0000000000 00001 f \n");
        s += entry;
        if (s.size() >= kChunk) {
            write(s);
            s.clear();
        }
    }
    s += "trailer\n<< /Size ";
    append_int(s, static_cast<long long>(offsets_.size()));
    s += "/Root ";
    append_int(s, catalog);
    s += "0 R /Info ";
    append_int(s, info);
    s += "0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    write(s);
    errno = 0;
    // Buffered bytes may meet a full disk only now, so flushing and closing are both checked
    // before success is reported.
    if (std::fflush(file_) != 0) fail(errno, "a write failed");
    errno = 0;
    if (std::fclose(file_) != 0) fail(errno, "the file cannot be closed");
    file_ = nullptr;
    return ok_;
}

} // namespace platform::pdf
