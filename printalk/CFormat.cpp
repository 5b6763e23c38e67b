/*
 * Turns a label's command XML into DPL commands and spools them to the printer. Read fills the
 * header values, the optional database and the object list, and has to come before Generate.
 * Generate writes the system block, stores what does not vary as a format, then loops over the
 * labels, spooling between them and once at the end. The objects share label_started, which tells
 * whether the current label is open, and control_info, which brings them the counters. What needs
 * drawing goes into one label bitmap, cleared before each label.
 */
#include "printalk/CFormat.h"

#include <cmath>
#include <cstdlib>

#include "platform/errors/Allocate.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/WindowMessage.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "printalk/CCom.h"
#include "printalk/CGlobal.h"
#include "printalk/CWholeBitmap.h"
#include "printalk/CommandFile.h"
#include "printalk/PrinterNumbers.h"
#include "printalk/RawSender.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/export/dpl/DplPrinter.h"
#include "zelmark/export/dpl/DplRecords.h"
#include "zelmark/rules/RefusedLabels.h"

namespace printalk {

namespace {

std::string translate_text(const std::string& text) { return zelfeed::CLanguage::TranslateTab_s(text); }

constexpr double kInchPerMm = 0.03937007874015748;
// The header gives no usable label size or resolution.
constexpr std::uint32_t kBadHeader = 0xE4000676u;

// Gives paths such as "StaticArray/Static [@ID=2]".
std::string path_with_id(const char* array, const char* element, int id) {
    return std::string(array) + "/" + element + " [@ID=" + std::to_string(id) + "]";
}

// The handshake's named events of one job; the complete event is set when the job has sent its
// last commands.
struct Handshake {
    std::unique_ptr<platform::ipc::NamedEvent> complete, stop, go_on;
    int timeout_ms = -1;
    int wait_mode = 0;

    explicit Handshake(const PrintalkJob& job) : wait_mode(job.wait_mode) {
        complete = platform::ipc::NamedEvent::create("MIRVEXPRINTEVENTCOMPLETE");
        stop = platform::ipc::NamedEvent::create("MIRVEXPRINTEVENT");
        go_on = platform::ipc::NamedEvent::create("MIRVEXPRINTEVENTCONTINUE");
        // Only mode 1 takes its timeout from the job: 30 seconds give 30000 ms, and zero or fewer
        // give 0. Other modes keep -1.
        if (wait_mode == 1) timeout_ms = job.timeout_seconds > 0 ? job.timeout_seconds * 1000 : 0;
    }
    // True to go on with the next label.
    bool wait_between_labels() {
        if (wait_mode == 0) return true;
        if (!go_on || !stop) return false; // the wait fails
        // The order of the list fixes the results below: 0 is go_on, 1 is stop. A timeout counts
        // as leave to go on and resets both events, so that neither carries over to the next wait.
        // Any other result ends the job.
        const int r = platform::ipc::NamedEvent::wait_any({go_on.get(), stop.get()}, timeout_ms);
        if (r == platform::ipc::NamedEvent::kTimeout) {
            go_on->reset();
            stop->reset();
            return true;
        }
        if (r == 0) {
            go_on->reset();
            return true;
        }
        if (r == 1) stop->reset();
        return false;
    }
    void finish() {
        if (complete) complete->set();
    }
};

} // namespace

CFormat::CFormat() = default;

CFormat::~CFormat() {
    // The old bitmap goes back into the device context before the members are destroyed, since GDI
    // does not delete a bitmap that is still selected. The objects go before the database because
    // they were given a raw pointer to it.
    if (bitmap_ready_) label_dc_.SelectObject(old_bitmap_);
    objects.clear();
    database.reset();
}

// The index in the table is the kind, and a null marks a kind that does not belong to that array:
// "Rectangle" gives 3 only as a static object, "BarcodeFont" gives 6 only as a dynamic one. An
// unknown type leaves -1; the return value is 0 either way.
int CFormat::object_kind(int dynamic, const std::string& type, int* kind) {
    static const char* const kStatic[] = {"Line", nullptr, "Ellipse", "Rectangle", nullptr, "Wholebitmap", nullptr};
    static const char* const kDynamic[] = {nullptr, "Text", nullptr, nullptr, "Barcode", nullptr, "BarcodeFont"};
    *kind = -1;
    const char* const* table = dynamic ? kDynamic : kStatic;
    for (int k = 0; k < 7; ++k)
        if (table[k] && type == table[k]) *kind = k;
    return 0;
}

int CFormat::Read(const std::string& xml_path) {
    read_error.clear();
    xml.createdoc();
    if (!xml.isdoccreated()) {
        xml.releasedoc();
        read_error = "no XML document can be made";
        return 1;
    }
    xml.setfilename(xml_path);
    xml.loadfile();
    if (!xml.loaded()) {
        read_error = xml.load_error();
        xml.releasedoc();
        return 1;
    }
    if (xml.root_name() != "ZelFormat") {
        read_error = "it is not a label's command XML";
        xml.releasedoc();
        return 1;
    }
    const bool ok = CGlobal::guard("000003f8", [&] {
        std::string text;
        // False for a missing or empty element, so the field concerned keeps the value it had
        // before.
        auto header = [&](const char* element) -> bool {
            if (xml.findnode(element) != 0) return false;
            xml.getnodetext(element, text);
            return !text.empty();
        };
        // The width may carry a fraction, which is cut off: 101.6 becomes 101.
        if (header("Width")) width = saturate_int(std::trunc(platform::text::to_double(text)));
        if (header("Height")) height = platform::text::to_int(text);
        if (header("PrinterDPI")) dpi = platform::text::to_int(text);
        if (header("PrinterSameLabel")) same_label_count = platform::text::to_int(text);
        if (header("LabelDirection")) direction = platform::text::to_int(text);
        if (header("PrinterSequenceNum")) sequence_count = platform::text::to_int(text);
        // The writer's language text goes on after its first word ("English ...").
        if (header("LabelLanguage")) english = text.rfind("English", 0) == 0 ? 1 : 0;

        // The first two static IDs are reserved: 0 is the whole bitmap, 1 the database. Ordinary
        // static objects therefore start at ID 2, dynamic ones at 1.
        const std::string bitmap_path = path_with_id("StaticArray", "Static", 0);
        if (xml.findnode(bitmap_path) == 0) {
            xml.getnodetext(bitmap_path + "/Detail", text);
            auto bitmap = platform::allocate<CWholeBitmap>(0xE800063Du);
            bitmap->set_content(text);
            objects.push_back(std::move(bitmap));
        }
        const std::string database_path = path_with_id("StaticArray", "Static", 1);
        if (xml.findnode(database_path) == 0) {
            database = platform::allocate<CAllDataBaseEx>(0xE800063Eu);
            database->read_from_xml(xml, database_path);
        }
        for (int dynamic = 0; dynamic <= 1; ++dynamic) {
            // IDs have to run without gaps, because the first missing path or unknown type ends
            // the array. An object that CCom does not create is only skipped.
            for (int id = dynamic ? 1 : 2;; ++id) {
                const std::string p =
                    dynamic ? path_with_id("DynamicArray", "Dynamic", id) : path_with_id("StaticArray", "Static", id);
                if (xml.findnode(p) != 0) break;
                std::string type, sub_type, relation;
                xml.getnodetext(p + "/Type", type);
                xml.getnodetext(p + "/SubType", sub_type);
                xml.getnodetext(p + "/RelationBarcodeName", relation);
                int kind = -1;
                object_kind(dynamic, type, &kind);
                if (kind < 0) break;
                CCom com;
                std::unique_ptr<CDrawBase> object;
                if (com.create_object(kind, sub_type, relation, &object) != 0) continue;
                object->set_database(database.get());
                if (dynamic) {
                    object->english = english;
                } else {
                    xml.getnodetext(p + "/Name", object->name);
                }
                // The raw pointer stays valid after the move, since the vector takes over the
                // pointer and not the object itself. The database is set before read_xml, so the
                // object already has it while reading.
                CDrawBase* o = object.get();
                objects.push_back(std::move(object));
                o->read_xml(xml_path, id, xml, p);
            }
        }
    });
    xml.releasedoc();
    return ok ? 0 : 1;
}

int CFormat::Clear() {
    objects.clear();
    return 0;
}

std::string CFormat::system_block(int height_mm) {
    // The length is two and a half times the label height, in hundredths of an inch, kept between
    // 500 and the cap. 100 mm gives 9.84 inches and "0984"; 40 mm gives 393, raised to "0500".
    // 1016 mm gives 100 inches and is capped; 99.99f lies just below 99.99, so the cut leaves
    // "9998".
    double l = height_mm * 2.5 * kInchPerMm;
    if (l > 99.99) l = static_cast<double>(99.99f);
    long long v = static_cast<long long>(std::trunc(l * 100));
    if (v <= 500) v = 500;
    std::string digits = platform::text::format("%4lld", v);
    for (char& c : digits)
        if (c == ' ') c = '0';
    return zelmark::dpl::system_block(digits);
}

int CFormat::write_system_block(CommandFile& file) {
    // Emptying the file makes this the first write of a job; anything appended earlier would be
    // lost.
    file.empty_file();
    file.append(system_block(height));
    return 0;
}

int CFormat::write_label_start(CommandFile& file, int no_a2) {
    // format_name is the recall: empty for a label that stands alone, otherwise the format stored
    // last.
    file.append(zelmark::dpl::label_start(format_name, no_a2 == 0));
    return 0;
}

int CFormat::write_label_end(CommandFile& file, int quantity) {
    file.append(zelmark::dpl::label_end(quantity));
    return 0;
}

int CFormat::store_format(CommandFile& file) {
    // Names run fmt0, fmt1 and so on. format_count is the next free number, so the format stored
    // last is always format_count - 1, which deletion and recall rely on.
    format_name = "fmt" + std::to_string(format_count);
    file.append(zelmark::dpl::store_format(format_name));
    ++format_count;
    return 0;
}

int CFormat::delete_stored_format(CommandFile& file) {
    if (!format_name.empty()) file.append(zelmark::dpl::delete_format("fmt" + std::to_string(format_count - 1)));
    return 0;
}

int CFormat::pass_control_info(const CPrint_ControlInfo& info) {
    for (auto& o : objects) o->set_control_info(info);
    return 0;
}

int CFormat::find_counter(int* flag) {
    *flag = 0;
    for (auto& o : objects) {
        o->has_counter(flag);
        if (*flag == 1) break;
    }
    return 0;
}

void CFormat::fill_print_info(CPrint_info& info, int label_no, int first_label) const {
    info.change_kind = change_kind;
    info.first_label = first_label;
    info.record_changed = record_changed;
    info.copy_changed = copy_changed;
    info.reserved = reserved;
    info.sequence_no = sequence_no;
    info.copy_no = copy_no;
    info.record_no = record_no;
    info.label_no = label_no;
    info.same_label_count = same_label_count;
    info.sequence_count = sequence_count;
}

int CFormat::create_label_bitmap(int width_mm, int height_mm, int dpi_in) {
    // 100 mm at 203 dpi gives 799.2 dots before clamping. If no bitmap can be made, bitmap_ready_
    // is not set, and clearing and rendering then do nothing.
    const int w = clamp_dots(width_mm * kInchPerMm * dpi_in);
    const int h = clamp_dots(height_mm * kInchPerMm * dpi_in);
    label_dc_.CreateCompatibleDC(nullptr);
    if (w <= 0 || h <= 0 || !label_bitmap_.CreateCompatibleBitmap(&label_dc_, w, h) || !label_bitmap_.image()) {
        platform::message_box(zelfeed::translate("创建BMP失败"), "error");
        return 1;
    }
    old_bitmap_ = label_dc_.SelectObject(&label_bitmap_);
    bitmap_ready_ = true;
    clear_label_bitmap();
    return 0;
}

int CFormat::clear_label_bitmap() {
    if (bitmap_ready_) label_dc_.FillSolidRect(0, 0, label_bitmap_.width(), label_bitmap_.height(), 0xFFFFFF);
    return 0;
}

// Turns the picture a quarter clockwise: the source's top left pixel ends up at the top right.
// Bits are copied as palette indexes, so the colour table has to go along with them.
QImage CFormat::rotate_quarter(const QImage& source) {
    const QImage src = source.format() == QImage::Format_Mono ? source : source.convertToFormat(QImage::Format_Mono);
    const int w = src.width(), h = src.height();
    QImage dst(h, w, QImage::Format_Mono);
    dst.setColorTable(src.colorTable());
    // Only set bits are written below, so the new image, whose pixels start undefined, must be
    // zeroed first.
    dst.fill(0);
    for (int j = 0; j < w; ++j) { // destination row j is the source's column j
        uchar* out = dst.scanLine(j);
        for (int i = 0; i < h; ++i) {
            const uchar* in = src.constScanLine(h - 1 - i);
            // Mono pixels are packed with the leftmost in the highest bit: column 10 is byte 1,
            // mask 0x20.
            if (in[j >> 3] & (0x80 >> (j & 7))) out[i >> 3] |= static_cast<uchar>(0x80 >> (i & 7));
        }
    }
    return dst;
}

QImage CFormat::label_picture() const {
    const QImage* image = label_bitmap_.image();
    if (!image) return {};
    return direction == 2 ? rotate_quarter(*image) : *image;
}

// Draws the objects that need it into the shared bitmap and, if at least one did, writes the
// picture's record and hands the image over in *out. The caller places and deletes it. Only the
// first refusal is returned, though the remaining objects are still drawn.
Refusal CFormat::render_label_bitmap(int* label_started, int label_no, CommandFile& file,
                                     std::unique_ptr<CWholeBitmap>* out) {
    out->reset();
    Refusal first;
    CGlobal::guard("000003f9", [&] {
        if (!bitmap_ready_) return;
        LabelParams params{dpi, width, height, direction};
        int drawn = 0;
        for (auto& o : objects) {
            if (o->kind == CDrawBase::kWholeBitmap) continue;
            int d = 0;
            Refusal refused;
            o->draw_bitmap(&label_dc_, params, &d, objects, &refused);
            drawn += d;
            if (refused.refused() && !first.refused()) first = std::move(refused);
        }
        if (drawn == 0) return;
        auto image = platform::allocate<CWholeBitmap>(0xE800063Fu);
        image->per_label = 1;
        image->label_no = label_no;
        image->set_image(label_picture());
        image->write_record(0, dpi, width, height, label_started, file, objects, nullptr);
        *out = std::move(image);
    });
    return first;
}

int CFormat::Generate(const PrintalkJob& job) {
    const std::string command_file = job.command_file ? job.command_file : "";
    const std::string folder = job.command_folder ? job.command_folder : "";
    const std::string job_name = job.job_name ? job.job_name : "";
    const std::string printer = job.printer_name ? job.printer_name : "";

    // A label without size or resolution cannot be laid out: nothing is written.
    if (width <= 0 || height <= 0 || dpi <= 0) {
        CGlobal::show_error(kBadHeader, std::string());
        return kJobBadHeader;
    }

    Handshake handshake(job);
    CommandFile file(command_file);
    zelmark::dpl::RawJobs raw_jobs(printer);
    bool spool_failed = false;
    std::string spool_error;
    // Flushes before sending so that the appended records are out of the buffer. Only the first
    // failure's reason is kept, for the message at the end.
    auto spool = [&] {
        file.flush();
        bool printed = false;
        std::string why;
        RawSender::send_command_file(raw_jobs, folder, job_name, &printed, &why);
        if (!printed && !spool_failed) {
            spool_failed = true;
            spool_error = why;
        }
        return printed;
    };

    write_system_block(file);

    CWholeBitmap* static_bitmap = nullptr;
    for (auto& o : objects)
        if (o->kind == CDrawBase::kWholeBitmap) {
            static_bitmap = static_cast<CWholeBitmap*>(o.get());
            break;
        }
    int label_started = 0;
    // The image record goes out ahead of the format; place_image later refers to it from within
    // the format.
    if (static_bitmap) static_bitmap->write_record(0, dpi, width, height, &label_started, file, objects, nullptr);

    bool database_ran = false;
    std::int32_t records = 0;
    if (database && database->in_use == 1) {
        // The connection is cut around delete_mdb and set up again afterwards; when the deletion
        // reports failure, the tables are cleared instead. The source databases are connected only
        // while their data is copied into the local one, and are cut on success and failure alike.
        if (database->_judge_join_condition_is_rounded() != 0) return kJobDatabaseFailed;
        database->cut_connection();
        const int deleted = database->delete_mdb();
        database->setup_connection();
        if (deleted != 0) database->clear_mdb_tables();
        for (auto& d : database->database_list) d->setup_connection();
        if (database->put_database_to_local_database() != 0) {
            for (auto& d : database->database_list) d->cut_connection();
            return kJobDatabaseFailed;
        }
        for (auto& d : database->database_list) d->cut_connection();
        database->get_record_count(&records);
        database->open_records();
        database_ran = true;
    }

    // The labels whose barcode's data its symbology refused (no record of it goes out; a drawn
    // one is the invalid mark), named when the job ends. Each writer and drawing tells the refusal
    // of the label it wrote; a barcode of the stored format is refused on every label.
    zelmark::RefusedLabels refused;
    std::vector<Refusal> refused_in_format;
    auto note_refused = [&](std::int64_t label, const Refusal& r) {
        if (r.refused()) refused.add(label, r.symbology, r.reason);
    };
    // Format objects are written once but appear on every label, so their refusals are repeated
    // for each label number.
    auto note_refused_in_format = [&](std::int64_t label) {
        for (const Refusal& r : refused_in_format) note_refused(label, r);
    };

    // The format pass: everything that never changes goes into the stored format.
    label_started = 0;
    bool bitmap_needed = false;
    for (auto& o : objects) {
        if (o->kind == CDrawBase::kWholeBitmap) continue;
        int varies = 0;
        o->varies_by_sequence(&varies, sequence_count);
        // Objects that vary are left to the label loop. kNeedsBitmap forces that loop even without
        // counter or records, since drawing happens only there.
        if (varies) continue;
        Refusal refusal;
        const int r = o->write_record(0, dpi, width, height, &label_started, file, objects, &refusal);
        if (r == kRecordWritten) format_stored = 1;
        if (r == kNeedsBitmap) bitmap_needed = true;
        if (refusal.refused()) refused_in_format.push_back(std::move(refusal));
    }
    if (static_bitmap) {
        // With no record written, nothing has opened a label yet, and the placed image needs one
        // around it.
        if (format_stored == 0) write_label_start(file, 0);
        static_bitmap->place_image(file);
        format_stored = 1;
    }
    if (format_stored == 1) store_format(file);
    create_label_bitmap(width, height, dpi);

    // 2 copies of 3 records with 4 sequence numbers make 24 labels. The cast comes first so that
    // the product is worked out in 64 bits.
    const long long total = static_cast<long long>(same_label_count) * (database_ran ? records : 1) * sequence_count;
    record_count = database_ran ? records : 0;
    int n = 1;
    int counting = 0;
    find_counter(&counting);
    // Without a counter, records or drawing, all labels are alike; the loop is skipped and one
    // label with a quantity is sent below.
    const bool loop = (sequence_count >= 1 && counting == 1) || record_count > 0 || bitmap_needed;

    std::unique_ptr<CWholeBitmap> label_image;
    if (loop) {
        for (;;) {
            platform::ipc::post_message(job.notify_window, kProgressMessage, static_cast<std::uintptr_t>(n), 0);
            if (n == 1) {
                change_kind = 1;
                control_info.RemoveAll();
                CPrint_info first;
                fill_print_info(first, n, 1);
                control_info.Add(first);
            }
            pass_control_info(control_info);
            clear_label_bitmap();
            label_started = 0;
            std::string recall = format_count > 0 ? "fmt" + std::to_string(format_count - 1) : std::string();
            label_image.reset();
            note_refused_in_format(n);
            // Rendering comes before the other records because the image record must precede the
            // label that places it. If it was written, the label is opened here with format_name
            // as its recall, and recall is cleared so that the objects do not recall the format
            // again.
            note_refused(n, render_label_bitmap(&label_started, n, file, &label_image));
            if (label_started != 0) {
                write_label_start(file, 0);
                recall.clear();
            }
            for (auto& o : objects) {
                if (o->kind == CDrawBase::kWholeBitmap) continue;
                // Without a common format, recall may name the format the previous label stored
                // for itself, which must not show up on this one.
                o->recall_text = format_stored == 1 ? recall : std::string();
                Refusal refusal;
                o->write_record(1, dpi, width, height, &label_started, file, objects, &refusal);
                note_refused(n, refusal);
            }
            if (label_started == 0) {
                // Nothing of this label went out (every value empty or refused): it prints the
                // stored format alone, or blank, so that the labels keep in step with the records.
                write_label_start(file, 1);
                write_label_end(file, 1);
            } else if (format_stored == 0 && !label_image) {
                // With no common format, the label's own records are stored as a format and
                // recalled at once. Clearing format_name keeps the next label from recalling it:
                // label 1 uses fmt0, label 2 fmt1.
                store_format(file);
                write_label_start(file, 1);
                format_name.clear();
                write_label_end(file, 1);
            } else if (label_image) {
                label_image->place_image(file);
                write_label_end(file, 1);
            } else {
                write_label_end(file, 1);
            }
            if (label_image) {
                // n is still the number of the label just written, so this holds for the last one.
                if (n >= total && static_bitmap) {
                    delete_stored_format(file);
                    label_image->delete_image(file, 1);
                } else {
                    label_image->delete_image(file, 0);
                }
            }
            ++labels_generated;
            ++n;
            // The last label leaves the loop unsent; the spool call after the loop sends it along
            // with the closing commands.
            if (n > total) break;
            control_info.RemoveAll();
            bool advanced = true;
            // Copies advance fastest, then sequence numbers, then records, and each step sets the
            // faster counters back to 1. With 2 copies and 2 sequence numbers, label 2 is the
            // second copy, label 3 starts sequence number 2 and label 5 starts record 2.
            if (copy_no < same_label_count) {
                ++copy_no;
                change_kind = 0;
                copy_changed = 0;
            } else if (sequence_no < sequence_count) {
                ++sequence_no;
                record_changed = 0;
                copy_no = 1;
                change_kind = 1;
                copy_changed = 0;
            } else if (record_no < record_count) {
                ++record_no;
                sequence_no = 1;
                copy_no = 1;
                record_changed = 1;
                // The database exists here, since record_count is above 0 only after it was
                // opened.
                database->next_record();
                change_kind = 2;
            } else {
                advanced = false;
            }
            if (advanced) {
                CPrint_info info;
                fill_print_info(info, n, 0);
                control_info.Add(info);
            }
            if (!spool()) break;
            if (!handshake.wait_between_labels()) break;
        }
    }

    label_image.reset();
    if (!spool_failed) {
        // n is still 1 only when the loop was skipped. A single label then carries the quantity,
        // so 5 copies are one label end with 5.
        if (n == 1 && same_label_count >= 1) {
            write_label_start(file, 1);
            write_label_end(file, same_label_count);
            for (std::int64_t label = 1; label <= same_label_count; ++label) note_refused_in_format(label);
        }
        if (static_bitmap) static_bitmap->delete_image(file, 0);
        spool();
    }
    // Signalled after spooling failures too, and before the message boxes, so a waiting process
    // need not wait for the user.
    handshake.finish();
    if (spool_failed) {
        platform::message_box("The printer \"" + printer + "\" did not take the labels" +
                                  (spool_error.empty() ? std::string() : ": " + spool_error) +
                                  ". Printing has stopped.",
                              "Error", platform::MB_ICONERROR);
        return kJobSpoolingFailed;
    }
    if (!refused.empty()) {
        platform::message_box(refused.message(&translate_text), "Error", platform::MB_ICONERROR);
        return kJobSymbolsRefused;
    }
    return kJobDone;
}

} // namespace printalk
