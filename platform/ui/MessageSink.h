#pragma once
#include <functional>
#include <string>
#include <vector>

#include "zmplatform_export.h"

namespace platform {

// Flags of a message box, with the values the system uses.
enum MessageFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum MessageResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Where message boxes and modal error dialogs go: a QMessageBox in the program, a recorder in
// tests, stderr in tools. Texts are UTF-8.
class ZMPLATFORM_EXPORT MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual int message_box(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // A modal dialog (built by the caller) is handed here instead of being executed directly, so
    // tests can look at it without blocking. `exec` runs it modally and returns its result.
    virtual int modal_dialog(const std::string& name, const std::function<int()>& exec) {
        (void)name;
        return exec();
    }
};

// The sink of this module; the default writes to stderr and answers IDOK.
ZMPLATFORM_EXPORT MessageSink& message_sink();
// Installs a sink (not owned) and returns the previous one; nullptr restores the default.
ZMPLATFORM_EXPORT MessageSink* set_message_sink(MessageSink* sink);

// Shorthand for message_sink().message_box(...).
ZMPLATFORM_EXPORT int message_box(const std::string& text, const std::string& caption = {}, unsigned flags = MB_OK);

// Writes to stderr and answers IDOK (the tools' sink and the default).
class ZMPLATFORM_EXPORT StderrSink : public MessageSink {
public:
    int message_box(const std::string& text, const std::string& caption, unsigned flags) override;
    int modal_dialog(const std::string& name, const std::function<int()>& exec) override;
};

// Shows a QMessageBox (the program's sink). Needs a QApplication.
class ZMPLATFORM_EXPORT QtMessageSink : public MessageSink {
public:
    int message_box(const std::string& text, const std::string& caption, unsigned flags) override;
};

// Records every message; answers with `answer`. Modal dialogs are recorded and not run unless
// `run_dialogs` is set.
class ZMPLATFORM_EXPORT RecordingSink : public MessageSink {
public:
    struct Message {
        std::string text, caption;
        unsigned flags;
    };
    std::vector<Message> messages;
    std::vector<std::string> dialogs;
    int answer = IDOK;
    int dialog_answer = IDOK;
    bool run_dialogs = false;
    std::function<void(const std::string&)> on_dialog; // called with the name before the answer

    int message_box(const std::string& text, const std::string& caption, unsigned flags) override;
    int modal_dialog(const std::string& name, const std::function<int()>& exec) override;
};

// Installs a sink for the lifetime of the guard.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink* sink) : prev_(set_message_sink(sink)) {}
    ~ScopedMessageSink() { set_message_sink(prev_); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* prev_;
};

} // namespace platform
