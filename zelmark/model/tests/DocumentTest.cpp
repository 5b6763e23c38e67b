// The label document: creation with and without a printer, names, title, adding and sorting
// objects, relinking, the factory, saving and opening files, the save question, printer fonts.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "zelmark/model/CClassFactory.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/tests/ModelTestSupport.h"

using namespace zelmark;
using modeltest::DocumentEnvironment;

namespace {

// An object whose record cannot be written.
class CUnwritable : public CLine {
    DECLARE_SERIAL(CUnwritable)
public:
    void Serialize(platform::CArchive& ar) override {
        // Loading still works as for a plain line; the failure comes when the object's turn to be
        // written arrives, after the save has begun.
        if (ar.IsStoring()) throw platform::CArchiveException(platform::CArchiveException::generic, "");
        CLine::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CUnwritable, CLine, 0x80000001u)

// An object whose writing ends the process (a save killed midway).
class CKilledWhileWritten : public CLine {
    DECLARE_SERIAL(CKilledWhileWritten)
public:
    void Serialize(platform::CArchive& ar) override {
        // SIGKILL cannot be caught, so no destructor or cleanup runs and whatever the save had put
        // on disk so far stays there.
        if (ar.IsStoring()) ::raise(SIGKILL);
        CLine::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CKilledWhileWritten, CLine, 0x80000001u)

bool shown(const testsupport::RecordingMessages& m, const std::string& part) {
    for (const auto& msg : m.messages)
        if (msg.text.find(part) != std::string::npos) return true;
    return false;
}

// Keeps the order of the messages, so comparing the whole vector also checks how many were shown.
std::vector<std::string> texts(const testsupport::RecordingMessages& m) {
    std::vector<std::string> out;
    for (const auto& msg : m.messages) out.push_back(msg.text);
    return out;
}

std::vector<std::string> files_in(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // The directory iterator gives names in no fixed order; sorting makes two listings comparable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(Document, WithoutAnyPrinterTheLabelIsStillWhole) {
    DocumentEnvironment env(false);
    CZelmarkDoc doc(env.services);
    EXPECT_TRUE(shown(env.messages, "Printer driver not detected"));
    // With no printer to ask, the dot size falls back to 0.125 mm, which is 8 dots per millimetre.
    EXPECT_EQ(env.barcodes.last_dot, 0.125);
    ASSERT_TRUE(doc.prototype_barcode);
    EXPECT_EQ(static_cast<modeltest::CBarcodeBase*>(doc.prototype_barcode.get())->prototype_value, 50);
    EXPECT_TRUE(doc.paper_format.printer.printer_name.empty());
    doc.add_object(CDrawBase::kText)->name = "T";
    const std::string file = (env.home / "noprinter.sav").string();
    ASSERT_TRUE(doc.OnSaveDocument(file));
    CZelmarkDoc read(env.services);
    ASSERT_TRUE(read.OnOpenDocument(file));
    EXPECT_FALSE(read.load_failed());
    EXPECT_EQ(read.path, file);
    EXPECT_EQ(read.text_array.get_count(), 1);
}

// Without a runtime folder and with the temporary folder the environment names missing, the work
// folder of the database cache cannot be made: a new document says why and is made all the same.
// The folder is made once per process: the test runs again in a process of its own.
TEST(Document, WithoutATemporaryFolderANewDocumentSaysWhyAndIsMade) {
    // This branch runs in the second process, started by the code below with the variable set.
    if (std::getenv("ZM_TEST_NO_TEMPORARY_FOLDER")) {
        DocumentEnvironment env;
        const std::string missing = (env.home / "no-tmp").string();
        // The environment must be changed before the document is made, since making the document
        // is what first needs the work folder.
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", missing.c_str(), 1);
        CZelmarkDoc doc(env.services, "Label");
        EXPECT_EQ(texts(env.messages),
                  std::vector<std::string>{"Error code : 0000041E\ncannot create a work folder in " + missing +
                                           ": No such file or directory"});
        ASSERT_NE(doc.add_object(CDrawBase::kLine), nullptr);
        EXPECT_EQ(doc.all_objects.size(), 1u);
        // The cache says the same when it is opened.
        EXPECT_NE(doc.database_set.open(), 0);
        EXPECT_EQ(doc.database_set.local_cache.failure_reason(),
                  "cannot create a work folder in " + missing + ": No such file or directory");
        // Ends the inner run here; going on would fork yet another process.
        return;
    }
    // The pipe collects the inner run's output, so that its report can be checked and shown when
    // the test fails.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        // Set after the fork, so it reaches the program started by execl but leaves the
        // environment of the parent and its other tests alone.
        setenv("ZM_TEST_NO_TEMPORARY_FOLDER", "1", 1);
        unsetenv("GTEST_TOTAL_SHARDS"); // the one test, whatever shard this is
        unsetenv("GTEST_SHARD_INDEX");
        // Must repeat this test's own name exactly, or the inner run selects nothing.
        const std::string filter = "--gtest_filter=Document.WithoutATemporaryFolderANewDocumentSaysWhyAndIsMade";
        ::execl("/proc/self/exe", "document_test", filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent's copy of the write end is closed first, otherwise the end of the output would
    // never be seen. Reading comes before waitpid because a child blocked on a full pipe would
    // never exit.
    const std::string report = testsupport::read_to_end(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    // A run that matches no test also exits with 0, so the report must show that one test really
    // ran.
    EXPECT_NE(report.find("[  PASSED  ] 1 test"), std::string::npos) << report;
}

TEST(Document, PrototypeBarcodeTakesThePrinterDotSize) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services);
    // 25.4 mm per inch at 300 dots per inch gives about 0.0847 mm per dot.
    EXPECT_DOUBLE_EQ(env.barcodes.last_dot, 25.4 / 300);
    EXPECT_TRUE(env.messages.messages.empty());
    EXPECT_EQ(doc.prototype_line->length, 11.0f);
    EXPECT_EQ(doc.prototype_barcode->GetRuntimeClass(), modeltest::CBarcode_Code39::GetThisClass());
}

TEST(Document, DefaultNamesCountUpPastOpenLabels) {
    DocumentEnvironment env;
    // Held by pointer so that the label can be closed in the middle of the test.
    auto first = std::make_unique<CZelmarkDoc>(env.services);
    EXPECT_EQ(first->label_name, "Format1");
    auto second = std::make_unique<CZelmarkDoc>(env.services);
    EXPECT_EQ(second->label_name, "Format2");
    first.reset();
    CZelmarkDoc third(env.services);
    // Closing the first label frees its name, and the lowest free number is taken even though
    // Format2 is still open.
    EXPECT_EQ(third.label_name, "Format1");
    CZelmarkDoc nine(env.services, "Label9");
    third.label_name = "Label9";
    // The name is worked out from the names the open labels have now, not from a running counter:
    // with the third label renamed, Format1 is free again.
    EXPECT_EQ(nine.make_default_name(), "Format1");
    second->label_name = "Format1";
    third.label_name = "Format2";
    EXPECT_EQ(nine.make_default_name(), "Format3");
}

TEST(Document, ModifiedTitleCarriesOneStar) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "Label");
    doc.SetModifiedFlag(true);
    // The second call must not add another star to a title that already has one.
    doc.SetModifiedFlag(true);
    EXPECT_EQ(doc.GetTitle(), "Label *");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    EXPECT_EQ(doc.GetTitle(), "Label");
}

TEST(Document, AddObjectFillsTheListsAndTheFactoryMakesEveryKind) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "A");
    // The second argument chooses the symbology, so 3 matters for the barcode kind.
    for (int kind = 0; kind <= 5; ++kind) ASSERT_NE(doc.add_object(kind, 3), nullptr) << kind;
    EXPECT_EQ(doc.add_object(6), nullptr);
    EXPECT_EQ(doc.all_objects.size(), 6u);
    // Two of the six kinds carry data, and those objects are listed here as well as in
    // all_objects.
    EXPECT_EQ(doc.data_objects.size(), 2u);
    EXPECT_EQ(doc.add_object(CDrawBase::kBarcode, 24), nullptr); // no symbology 24
    EXPECT_TRUE(shown(env.messages, "0X0000026E"));

    CClassFactory f;
    auto code39 = f.create_object(4, 3);
    ASSERT_TRUE(code39);
    EXPECT_EQ(code39->GetRuntimeClass(), modeltest::CBarcode_Code39::GetThisClass());
    // The factory does not refuse symbology 24 but returns the plain base class. The refusal above
    // therefore comes from the document, and code that calls the factory directly does not get it.
    auto plain = f.create_object(4, 24);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetRuntimeClass(), modeltest::CBarcodeBase::GetThisClass());
    EXPECT_EQ(f.create_object(6, 0), nullptr);
    for (int kind : {0, 1, 2, 3, 5}) EXPECT_EQ(f.create_object(kind, 0)->kind, kind);
    // A symbology whose class is not registered cannot be made: its allocation code is shown.
    env.messages.messages.clear();
    EXPECT_EQ(f.create_object(4, 16), nullptr);
    EXPECT_TRUE(shown(env.messages, "0X00000262"));

    doc.add_object(CDrawBase::kText)->name = "second text";
    std::vector<CDrawBase*> texts = copy_kind_list(&doc, CDrawBase::kText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->name, "second text");
    // The returned list is a copy of the pointers: removing an entry from it leaves the document's
    // own list at two texts. get_kind_array below returns the address of the list itself.
    texts.erase(texts.begin());
    EXPECT_EQ(doc.text_array.get_count(), 2);
    EXPECT_TRUE(copy_kind_list(&doc, 9).empty());
    EXPECT_EQ(get_kind_array(&doc, CDrawBase::kImage), &doc.image_array);
}

TEST(Document, RelinkingSkipsNamesThatAreMissing) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "R");
    // Makes a text whose single source follows another object.
    auto follow = [&](const std::string& follower, CDrawBase* target) {
        auto* t = static_cast<CText*>(doc.add_object(CDrawBase::kText));
        t->name = follower;
        // A new text starts with one source of its own. Removing it puts the label source at index
        // 0, where the checks below look for it.
        t->data_sources.remove_all();
        CDataSourceBase* s = nullptr;
        t->data_sources.insert_source(CDataSourceBase::kLabel, -1, &s);
        static_cast<CDataSource_Label*>(s)->set_source_object(target);
        return t;
    };
    CText* target = static_cast<CText*>(doc.add_object(CDrawBase::kText));
    target->name = "Target";
    CText* gone = static_cast<CText*>(doc.add_object(CDrawBase::kText));
    gone->name = "Gone";
    follow("F1", gone);
    follow("F2", target);
    // Marked deleted after F1 was linked to it, so F1 still refers to an object that saving leaves
    // out.
    gone->set_deleted(1);
    CZelmarkDoc read(env.services, "X");
    // Passing through bytes drops the old pointers, so the links have to be found again by name
    // among the objects read.
    modeltest::load_from_bytes(read, modeltest::save_to_bytes(doc));
    ASSERT_EQ(read.text_array.get_count(), 3);
    // Gone was not written, so the texts read are Target, F1 and F2 at indexes 0, 1 and 2.
    auto* f1 = static_cast<CDataSource_Label*>(read.text_array.get_at(1)->data_sources.sources[0].get());
    auto* f2 = static_cast<CDataSource_Label*>(read.text_array.get_at(2)->data_sources.sources[0].get());
    EXPECT_EQ(f1->get_source_object(), nullptr);
    // The link points at the new document's own Target. F1's missing name did not stop the
    // relinking of the texts after it.
    EXPECT_EQ(f2->get_source_object(), read.text_array.get_at(0));
    EXPECT_EQ(env.shell.tree_items, (std::vector<std::string>{"5:Target", "5:F1", "5:F2"}));
}

TEST(Document, SavingReplacesTheFileOnlyWhenEverythingWasWritten) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "S");
    doc.add_object(CDrawBase::kLine);
    const std::string file = (env.home / "label.sav").string();
    ASSERT_TRUE(doc.OnSaveDocument(file));
    const std::string before = testsupport::read_file(file);
    const auto listing = files_in(env.home.path());

    // The line list takes ownership and returns a plain pointer, which has to be entered in
    // all_objects too, as add_object does for ordinary objects.
    doc.all_objects.push_back(doc.line_array.append(std::make_unique<CUnwritable>()));
    EXPECT_FALSE(doc.OnSaveDocument(file));
    // The old content survives byte for byte, so the new label cannot have been written straight
    // over it.
    EXPECT_EQ(testsupport::read_file(file), before);
    EXPECT_EQ(files_in(env.home.path()), listing); // no temporary file is left behind
    // One message: the file and why it was not written.
    ASSERT_EQ(texts(env.messages), std::vector<std::string>{"Failed to save document.\n" + file +
                                                            ": an object of the label could not be written"});
    env.messages.messages.clear();
    const std::string nowhere = (env.home / "no such folder" / "x.sav").string();
    EXPECT_FALSE(doc.OnSaveDocument(nowhere));
    EXPECT_EQ(texts(env.messages),
              std::vector<std::string>{"Failed to save document.\n" + nowhere + ": No such file or directory"});
}

TEST(Document, ASaveKilledMidwayLeavesNothingAfterTheNextSave) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "Killed");
    doc.add_object(CDrawBase::kLine);
    const std::string file = (env.home / "label.sav").string();
    ASSERT_TRUE(doc.OnSaveDocument(file));
    const std::string before = testsupport::read_file(file);
    const auto listing = files_in(env.home.path());
    // Saves killed while they write the label (a large label takes a while).
    CDrawBase* killer = doc.line_array.append(std::make_unique<CKilledWhileWritten>());
    doc.all_objects.push_back(killer);
    // Two rounds leave the remains of more than one dead process for the next save to clear.
    for (int i = 0; i < 2; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves its own copy of the document, so the parent's objects are untouched when
        // it dies.
        if (child == 0) {
            doc.OnSaveDocument(file);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Ending by a signal shows that the child died inside the save and did not reach the _exit
        // below it.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_EQ(testsupport::read_file(file), before);
    // The unfinished files are still there. Had the killed saves left none, the cleanup check at
    // the end would prove nothing.
    EXPECT_GT(files_in(env.home.path()).size(), listing.size());
    // The next save of the label removes what they left.
    killer->set_deleted(1);
    // Deleted objects are not written, so this save gets past the killer and completes.
    ASSERT_TRUE(doc.OnSaveDocument(file));
    EXPECT_EQ(files_in(env.home.path()), listing);
}

TEST(Document, AnObjectNotOfItsKindIsLeftOutAloneWithItsErrorCode) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "Kinds");
    doc.add_object(CDrawBase::kText)->name = "kept";
    CDrawBase* impostor = doc.add_object(CDrawBase::kRectangle);
    impostor->name = "impostor";
    impostor->kind = CDrawBase::kText; // a rectangle that says it is a text
    doc.add_object(CDrawBase::kLine)->name = "after";
    doc.add_object(CDrawBase::kText)->name = "text after";
    doc.add_object(CDrawBase::kRectangle)->name = "rectangle after";
    const std::string file = (env.home / "kinds.sav").string();
    ASSERT_TRUE(doc.OnSaveDocument(file));
    CZelmarkDoc read(env.services);
    // The two results mean different things: true says that something usable was opened, while
    // load_failed says that part of the file was lost.
    EXPECT_TRUE(read.OnOpenDocument(file));
    EXPECT_TRUE(read.load_failed());
    // The program's error box with the code, then the reason.
    ASSERT_EQ(env.messages.messages.size(), 1u) << ::testing::PrintToString(texts(env.messages));
    EXPECT_EQ(texts(env.messages)[0], "Error code : 0X00000266\nThe label file " + file +
                                          " is damaged (an object of the file is not of the kind it names): what "
                                          "could be read opens as a new label.");
    EXPECT_EQ(env.messages.messages[0].caption, "internal error : 001");
    // Only the damaged object is gone: those before and after it open, each in its kind's list.
    std::vector<std::string> names;
    for (const CDrawBase* o : read.all_objects) names.push_back(o->name);
    // The order of the file is kept, with the gap left by the impostor closed.
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "after", "text after", "rectangle after"}));
    EXPECT_EQ(read.text_array.get_count(), 2);
    EXPECT_EQ(read.line_array.get_count(), 1);
    EXPECT_EQ(read.rectangle_array.get_count(), 1);
    // Both texts are back in the list of data objects, and the impostor did not get in under the
    // kind it claimed.
    EXPECT_EQ(read.data_objects.size(), 2u);
    // Saved again, the label holds them and no more.
    const std::string again = (env.home / "again.sav").string();
    ASSERT_TRUE(read.OnSaveDocument(again));
    CZelmarkDoc reread(env.services);
    ASSERT_TRUE(reread.OnOpenDocument(again));
    EXPECT_FALSE(reread.load_failed());
    EXPECT_EQ(reread.all_objects.size(), 4u);

    // Read by the archive alone (as a component is), the program's error box gives the code.
    env.messages.messages.clear();
    const std::string bytes = testsupport::read_file(file);
    CZelmarkDoc raw(env.services);
    platform::CArchive in(bytes, "kinds.sav");
    // Serialize knows nothing of the opening of a file, so its message has the code without the
    // sentence about the damaged label. The objects it keeps are the same four.
    raw.Serialize(in);
    EXPECT_TRUE(raw.load_failed());
    EXPECT_EQ(texts(env.messages), std::vector<std::string>{"Error code : 0X00000266"});
    EXPECT_EQ(raw.all_objects.size(), 4u);
    // Two damaged objects: both go, one report names them.
    CDrawBase* second = doc.add_object(CDrawBase::kEllipse);
    // The first impostor is still in this document, so the file now holds two: a rectangle that
    // says it is a text and an ellipse that says it is a line.
    second->kind = CDrawBase::kLine;
    ASSERT_TRUE(doc.OnSaveDocument(file));
    env.messages.messages.clear();
    CZelmarkDoc two(env.services);
    EXPECT_TRUE(two.OnOpenDocument(file));
    // Still four objects, because each mismatch drops its own object and reading goes on after it.
    EXPECT_EQ(two.all_objects.size(), 4u);
    ASSERT_EQ(env.messages.messages.size(), 1u);
    EXPECT_EQ(texts(env.messages)[0], "Error code : 0X00000266\nThe label file " + file +
                                          " is damaged (2 objects of the file are not of the kinds they name): what "
                                          "could be read opens as a new label.");
}

TEST(Document, LabelsOfAnySizeAreReadAndWrittenWhole) {
    DocumentEnvironment env;
    CZelmarkDoc big(env.services, "Big");
    for (int i = 0; i < 3000; ++i) big.add_object(CDrawBase::kLine)->name = "L" + std::to_string(i);
    const std::string big_file = (env.home / "big.sav").string();
    ASSERT_TRUE(big.OnSaveDocument(big_file));
    // A small label saved after a larger one, and the large one read and saved again.
    CZelmarkDoc small(env.services, "Small");
    small.add_object(CDrawBase::kText)->name = "T";
    const std::string small_file = (env.home / "small.sav").string();
    ASSERT_TRUE(small.OnSaveDocument(small_file));
    // Equal to the bytes serialized in memory, so nothing of the larger save before it is left at
    // the end of the small file.
    EXPECT_EQ(testsupport::read_file(small_file), modeltest::save_to_bytes(small));
    CZelmarkDoc read(env.services);
    ASSERT_TRUE(read.OnOpenDocument(big_file));
    ASSERT_EQ(read.all_objects.size(), 3000u);
    EXPECT_EQ(read.all_objects.back()->name, "L2999");
    const std::string copy = (env.home / "copy.sav").string();
    ASSERT_TRUE(read.OnSaveDocument(copy));
    // Reading and saving again gives the same bytes, which checks more than the count and the last
    // name could.
    EXPECT_EQ(testsupport::read_file(copy), testsupport::read_file(big_file));
}

TEST(Document, DamagedFileOpensWithWhatWasReadButWithoutItsNameAndPath) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "Whole");
    doc.add_object(CDrawBase::kText)->name = "kept";
    doc.add_object(CDrawBase::kLine)->name = "lost";
    std::string bytes = modeltest::save_to_bytes(doc);
    // Cutting two bytes off the end breaks the last record, the line, while the text before it
    // stays whole.
    bytes.resize(bytes.size() - 2);
    const std::string file = (env.home / "damaged.sav").string();
    testsupport::write_file(file, bytes);
    CZelmarkDoc read(env.services);
    EXPECT_TRUE(read.OnOpenDocument(file));
    EXPECT_TRUE(read.load_failed());
    // One message names the file and the reason, no error code.
    ASSERT_EQ(env.messages.messages.size(), 1u);
    EXPECT_TRUE(shown(env.messages, file));
    EXPECT_TRUE(shown(env.messages, "ends before the label does"));
    // With the path empty, a later save has no way back to the damaged file by itself.
    EXPECT_TRUE(read.path.empty());
    // The label's own name does not count as taken, so asking again gives the same one.
    EXPECT_EQ(read.label_name, read.make_default_name());
    ASSERT_EQ(read.all_objects.size(), 1u);
    EXPECT_EQ(read.all_objects[0]->name, "kept");
    EXPECT_EQ(read.text_array.get_count(), 1); // shown on the canvas
    // The save question then asks for a new name instead of overwriting the damaged file.
    read.SetModifiedFlag(true);
    // Answer 1 means save. No path has been chosen in the shell, so nothing is written and
    // SaveModified returns false, which keeps the label open.
    env.shell.answer = 1;
    EXPECT_FALSE(read.SaveModified());
    EXPECT_EQ(env.shell.proposed, std::vector<std::string>{read.label_name});
    EXPECT_EQ(testsupport::read_file(file), bytes);
}

TEST(Document, FilesThatAreNoLabelsAreRefusedWithTheirReason) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "Whole");
    doc.add_object(CDrawBase::kText);
    // The cut samples come from a real label. Ten bytes are too few to recognise it as one; sixty
    // are enough for that but end before an object can be kept, so opening fails here, unlike for
    // the damaged file above.
    const std::string good = modeltest::save_to_bytes(doc);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.sav", "", "the file is empty"},
        {"text.sav", "This is a text file, not a label.\n", "it is not a label file"},
        {"short.sav", good.substr(0, 10), "it is not a label file"},
        {"cut.sav", good.substr(0, 60), "ends before the label does"},
    };
    for (const Case& c : cases) {
        env.messages.messages.clear();
        const std::string file = (env.home / c.name).string();
        testsupport::write_file(file, c.bytes);
        CZelmarkDoc read(env.services);
        EXPECT_FALSE(read.OnOpenDocument(file)) << c.name;
        EXPECT_TRUE(read.load_failed()) << c.name;
        ASSERT_EQ(env.messages.messages.size(), 1u) << c.name;
        EXPECT_TRUE(shown(env.messages, file)) << c.name;
        EXPECT_TRUE(shown(env.messages, c.reason)) << c.name;
    }
    // A device or pipe is refused unread, and a pipe without waiting for a writer.
    const std::string fifo = (env.home / "label.fifo").string();
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here: an ordinary open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never ends, so an attempt to read it whole would not finish.
    const std::pair<std::string, const char*> not_files[] = {
        {"/dev/zero", "it is a device, not a regular file"},
        {fifo, "it is a pipe (FIFO), not a regular file"},
        {env.home.path().string(), "it is a folder, not a file"},
    };
    for (const auto& [file, reason] : not_files) {
        env.messages.messages.clear();
        CZelmarkDoc read(env.services);
        EXPECT_FALSE(read.OnOpenDocument(file)) << file;
        ASSERT_EQ(env.messages.messages.size(), 1u) << file;
        EXPECT_EQ(texts(env.messages).front(), "The label file " + file + " cannot be opened: " + reason + ".");
    }
    env.messages.messages.clear();
    CZelmarkDoc missing(env.services);
    EXPECT_FALSE(missing.OnOpenDocument((env.home / "missing.sav").string()));
    EXPECT_TRUE(shown(env.messages, "missing.sav"));
    EXPECT_TRUE(shown(env.messages, "No such file"));
}

// Each document asks the services it was made with: two labels of two programs in one process
// do not reach each other's shell, barcode defaults or data trees.
TEST(Document, EachDocumentAsksTheServicesItWasMadeWith) {
    DocumentEnvironment env;
    modeltest::TestShell other_shell;
    modeltest::TestBarcodeServices other_barcodes;
    struct Trees : CDataTreeServices {
        void set_items(int branch, const std::vector<std::string>& names) override {
            // Uses the same "branch:name" form as the tree items of the test shell, so both can be
            // compared alike.
            for (const std::string& n : names) items.push_back(std::to_string(branch) + ":" + n);
        }
        std::vector<std::string> items;
    } other_trees;
    // Shell, barcode services and data trees are separate; the canvas is shared.
    const CDocumentServices other{other_shell, env.canvas, other_barcodes, other_trees};

    CZelmarkDoc mine(env.services, "Mine");
    CZelmarkDoc theirs(other, "Theirs");
    EXPECT_GT(other_barcodes.last_dot, 0.0);
    // No real dot size is negative, so -1 still standing at the end proves that the second label's
    // work did not reach the first one's barcode services.
    env.barcodes.last_dot = -1;
    theirs.add_object(CDrawBase::kText)->name = "T";
    theirs.publish_data_object_names();
    EXPECT_EQ(other_trees.items, std::vector<std::string>{"5:T"});
    theirs.SetModifiedFlag(true);
    // Both labels are modified, so a question put to the wrong shell would show up in its list.
    mine.SetModifiedFlag(true);
    EXPECT_TRUE(theirs.SaveModified());
    EXPECT_EQ(other_shell.questions.size(), 1u);
    EXPECT_TRUE(env.shell.questions.empty());
    EXPECT_EQ(env.barcodes.last_dot, -1.0);
}

TEST(Document, SaveQuestionAnswers) {
    DocumentEnvironment env;
    CZelmarkDoc doc(env.services, "Q");
    EXPECT_TRUE(doc.SaveModified()); // not modified: nothing asked
    EXPECT_TRUE(env.shell.questions.empty());
    doc.SetModifiedFlag(true);
    // Answers 2 and 3 both keep the label open and modified, so the question comes again in the
    // next round.
    for (int answer : {2, 3}) {
        env.shell.answer = answer;
        EXPECT_FALSE(doc.SaveModified()) << answer;
    }
    EXPECT_EQ(env.shell.questions.front(), "Save label Q.sav?");
    env.shell.answer = 4;
    // Answer 4 goes on without saving: the result is true, but no label file appears. The label
    // stays modified, which is why the answers below still lead to a save.
    EXPECT_TRUE(doc.SaveModified());
    for (const std::string& f : files_in(env.home.path())) EXPECT_EQ(f.find(".sav"), std::string::npos) << f;
    env.shell.answer = 1;
    // A file that cannot be written keeps the label open under its own name, without a path.
    env.shell.chosen_path = (env.home / "no such folder" / "lost.sav").string();
    env.shell.chosen_title = "lost";
    EXPECT_FALSE(doc.SaveModified());
    // The chosen name and path are taken over only once the file has been written; a failed save
    // must not leave the label pointing at a file that does not exist.
    EXPECT_EQ(doc.label_name, "Q");
    EXPECT_TRUE(doc.path.empty());
    env.shell.chosen_path = (env.home / "chosen.sav").string();
    env.shell.chosen_title = "chosen";
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(doc.path, env.shell.chosen_path);
    EXPECT_EQ(doc.label_name, "chosen");
    // A successful save clears the flag, so closing the label next would ask nothing.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(std::filesystem::exists(env.shell.chosen_path));
}

TEST(Document, PrinterFontsAndTheirFlags) {
    DocumentEnvironment env;
    // Must be set before OnNewDocument, after which the document's font list is expected to hold
    // the printer's faces.
    env.printers.printers_by_name["Office"].fonts.faces = {"Zadorev CG Triumvirate"};
    CZelmarkDoc doc(env.services, "F");
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_FALSE(doc.font_list.empty());
    // 7 is neither of the two flag values, so the 1 below must have been written by the call.
    int flag = 7;
    get_font_flag(&doc, "Zadorev CG Triumvirate", &flag);
    EXPECT_EQ(flag, 1);
    get_font_flag(&doc, "No such face", &flag);
    EXPECT_EQ(flag, 1); // unchanged for a missing family
    std::vector<std::string> sizes;
    EXPECT_EQ(find_font_sizes(&doc, "DejaVu Sans", &sizes), 0);
    EXPECT_EQ(sizes.size(), 16u);
    EXPECT_EQ(sizes.front(), "8");
    EXPECT_EQ(sizes.back(), "72");
    // Without a document the call returns 1, while 0 means that the family was found.
    EXPECT_EQ(find_font_sizes(nullptr, "DejaVu Sans", &sizes), 1);
    // Starts at -1 to show that a missing face is answered with charset 0. get_font_flag differs:
    // it leaves the caller's value alone.
    int charset = -1;
    find_font_charset(&doc, "No such face", &charset);
    EXPECT_EQ(charset, 0);

    // A text copied into the document takes the flag of its face from the document's fonts.
    CText source, copy;
    source.font_info.device_font = 0;
    // Copying carries the flag over as it is, so the copy still says 0 until it is looked up in
    // the document it goes into.
    copy.copy_from(&source);
    EXPECT_EQ(copy.font_info.device_font, 0);
    // The lookup goes by face name. No face is set in this test, so the one a new text starts with
    // has to be in the list for the flag to become 1.
    copy.take_device_fonts(doc.font_list);
    EXPECT_EQ(copy.font_info.device_font, 1);
}

TEST(Document, TextCopiesFromTextsAndBarcodes) {
    DocumentEnvironment env;
    CText a;
    CDataSourceBase* s = nullptr;
    a.data_sources.insert_source(CDataSourceBase::kDate, -1, &s);
    CText b;
    b.copy_from(&a);
    // One source that a new text starts with, plus the date inserted behind it: position -1
    // appends.
    ASSERT_EQ(b.data_sources.get_count(), 2);
    EXPECT_EQ(b.data_sources.sources[1]->get_kind(), CDataSourceBase::kDate);
    modeltest::CBarcode_Code39 barcode;
    barcode.data_text = "ABC";
    CText c;
    c.copy_data_sources(&barcode);
    // The source the new text started with is replaced, not added to.
    ASSERT_EQ(c.data_sources.get_count(), 1);
    // The text arrives with the asterisks that Code 39 uses as start and stop characters, not as
    // the bare data text.
    EXPECT_EQ(c.data_sources.get_text(), "*ABC*");
    CLine line;
    b.copy_from(&line); // not a text: the error box, the text stays
    EXPECT_TRUE(shown(env.messages, "0X0000030D"));
}
