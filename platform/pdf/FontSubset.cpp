#include "platform/pdf/FontSubset.h"

#include <algorithm>
#include <cstring>
#include <hb-subset.h>
#include <memory>
#include <set>

namespace platform::pdf {

namespace {

template <typename T, void (*destroy)(T*)> struct HbDeleter {
    void operator()(T* p) const { destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using Font = std::unique_ptr<hb_font_t, HbDeleter<hb_font_t, hb_font_destroy>>;
using Input = std::unique_ptr<hb_subset_input_t, HbDeleter<hb_subset_input_t, hb_subset_input_destroy>>;
using Set = std::unique_ptr<hb_set_t, HbDeleter<hb_set_t, hb_set_destroy>>;
using Plan = std::unique_ptr<hb_subset_plan_t, HbDeleter<hb_subset_plan_t, hb_subset_plan_destroy>>;

// The tables of an embedded font, all a PDF reader reads of it. The face HarfBuzz subsets is made of
// these alone: it has no layout tables to take substitutes of the glyphs from.
constexpr const char* kEmbedded[] = {"head", "hhea", "hmtx", "maxp", "glyf", "loca", "cvt ",
                                     "fpgm", "prep", "CFF ", "name", "OS/2", "post", "cmap"};

// A face of the tables of `tables` that a PDF reader reads.
Face face_of(const TableGetter& tables) {
    const Face builder(hb_face_builder_create());
    for (const char* tag : kEmbedded) {
        auto* bytes = new QByteArray(tables(std::string_view(tag, 4)));
        if (bytes->isEmpty()) {
            delete bytes;
            continue;
        }
        // The blob shares the table's bytes.
        const Blob blob(hb_blob_create_or_fail(bytes->constData(), static_cast<unsigned>(bytes->size()),
                                               HB_MEMORY_MODE_READONLY, bytes,
                                               [](void* p) { delete static_cast<QByteArray*>(p); }));
        if (!blob) {
            delete bytes;
            return nullptr;
        }
        hb_face_builder_add_table(builder.get(), HB_TAG(tag[0], tag[1], tag[2], tag[3]), blob.get());
    }
    const Blob file(hb_face_reference_blob(builder.get()));
    return Face(hb_face_create(file.get(), 0));
}

std::string blob_bytes(hb_blob_t* blob) {
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    return data ? std::string(data, length) : std::string();
}

} // namespace

std::optional<FontProgram> font_program(const FontFace& face, const TableGetter& tables,
                                        const std::map<std::uint32_t, std::u16string>& glyphs, hb_face_t* file) {
    // A font file's face is subset as it is, its tables but those a reader reads dropped: the
    // tables are not copied, and of its glyphs only those kept are read.
    const Face original = file ? Face(hb_face_reference(file)) : face_of(tables);
    if (!original) return std::nullopt;
    const Font font(hb_font_create(original.get()));

    FontProgram program;
    program.whole = !face.subsetting_allowed();
    const Input input(hb_subset_input_create_or_fail());
    if (!input) return std::nullopt;
    if (file) {
        hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
        hb_tag_t tags[64];
        unsigned offset = 0, count = 64;
        while (count == 64) {
            count = 64;
            hb_face_get_table_tags(file, offset, &count, tags);
            for (unsigned i = 0; i < count; ++i) {
                const bool read = std::any_of(std::begin(kEmbedded), std::end(kEmbedded),
                                              [&](const char* t) { return HB_TAG(t[0], t[1], t[2], t[3]) == tags[i]; });
                if (!read) hb_set_add(dropped, tags[i]);
            }
            offset += count;
        }
    }
    std::set<std::uint32_t> wanted{0};
    if (program.whole) {
        for (int g = 1; g < face.glyph_count(); ++g) wanted.insert(std::uint32_t(g));
    } else {
        for (const auto& [g, text] : glyphs)
            if (g < std::uint32_t(face.glyph_count())) wanted.insert(g);
    }
    // Glyphs that are each the one the face's character map gives a character they stand for are
    // asked for by those characters: given glyph ids, HarfBuzz reads the whole map into tables of
    // its own (a megabyte for a CJK face) to find the characters of the glyphs kept.
    const Set characters(hb_set_create());
    bool by_characters = !program.whole;
    for (auto it = glyphs.begin(); by_characters && it != glyphs.end(); ++it) {
        const auto& [g, text] = *it;
        if (g == 0 || !wanted.contains(g)) continue;
        bool found = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            hb_codepoint_t mapped = 0;
            if (hb_font_get_nominal_glyph(font.get(), c, &mapped) && mapped == g) {
                hb_set_add(characters.get(), c);
                found = true;
            }
        }
        by_characters = found;
    }
    if (by_characters) {
        hb_set_union(hb_subset_input_unicode_set(input.get()), characters.get());
    } else {
        hb_set_t* kept = hb_subset_input_glyph_set(input.get());
        for (std::uint32_t g : wanted) hb_set_add(kept, g);
    }
    // The glyphs kept are numbered anew in their order (ids kept would give the program an empty
    // entry in 'loca' and 'hmtx' for every glyph below the last one shown, and HarfBuzz a buffer
    // the size of its outlines); a CID-keyed program names them by their CIDs.
    const bool by_cid = face.outlines() == Outlines::Cff && face.cid_keyed();
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NOTDEF_OUTLINE);

    const Plan plan(hb_subset_plan_create_or_fail(original.get(), input.get()));
    if (!plan) return std::nullopt;
    const Face subset(hb_subset_plan_execute_or_fail(plan.get()));
    if (!subset) return std::nullopt;
    std::optional<CffGlyphs> cff;
    if (face.outlines() == Outlines::TrueType) {
        // HarfBuzz leaves out a table it cannot read; a TrueType font needs these.
        for (const char* tag : {"head", "hhea", "hmtx", "maxp", "loca", "glyf"})
            if (!hb_blob_get_length(
                    Blob(hb_face_reference_table(subset.get(), HB_TAG(tag[0], tag[1], tag[2], tag[3]))).get()))
                return std::nullopt;
        program.data = blob_bytes(Blob(hb_face_reference_blob(subset.get())).get());
    } else {
        program.data = blob_bytes(Blob(hb_face_reference_table(subset.get(), HB_TAG('C', 'F', 'F', ' '))).get());
        cff = read_cff_glyphs(program.data);
        if (!cff || cff->cid_keyed != by_cid) return std::nullopt;
    }
    if (program.data.empty()) return std::nullopt;

    const hb_map_t* ids = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
    for (std::uint32_t old_id : wanted) {
        const hb_codepoint_t new_id = hb_map_get(ids, old_id);
        if (new_id == HB_MAP_VALUE_INVALID) continue;
        std::uint32_t cid = new_id;
        if (by_cid) {
            if (new_id >= cff->cids.size()) return std::nullopt;
            cid = cff->cids[new_id];
        }
        program.glyphs[old_id] = {cid, hb_font_get_glyph_h_advance(font.get(), old_id)};
    }
    return program;
}

std::shared_ptr<hb_face_t> mapped_face(const std::string& path, unsigned index) {
    const Blob blob(hb_blob_create_from_file_or_fail(path.c_str()));
    if (!blob || index >= hb_face_count(blob.get())) return nullptr;
    hb_face_t* face = hb_face_create(blob.get(), index);
    if (face == hb_face_get_empty()) return nullptr;
    return std::shared_ptr<hb_face_t>(face, hb_face_destroy);
}

QByteArray table_bytes(hb_face_t* face, std::string_view tag) {
    if (tag.size() != 4) return {};
    // The table's blob shares the face's bytes, which outlive it.
    const Blob table(hb_face_reference_table(face, HB_TAG(tag[0], tag[1], tag[2], tag[3])));
    unsigned length = 0;
    const char* data = hb_blob_get_data(table.get(), &length);
    return data && length ? QByteArray::fromRawData(data, static_cast<qsizetype>(length)) : QByteArray();
}

} // namespace platform::pdf
