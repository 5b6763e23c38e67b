/*
 * Sends message boxes and modal dialogs to one replaceable sink, so callers need not know whether
 * a person, a log or a test answers. The free message_box looks up the current sink at each call,
 * so a newly installed one takes effect at once. Only the sink's address is kept, so the sink must
 * outlive its time as the installed one. QtMessageSink turns the flag bits into Qt settings and
 * the pressed button back into a result code.
 */
#include "platform/ui/MessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>

namespace platform {

namespace {
StderrSink g_default;
MessageSink* g_sink = nullptr;
} // namespace

MessageSink& message_sink() { return g_sink ? *g_sink : g_default; }

MessageSink* set_message_sink(MessageSink* sink) {
    MessageSink* prev = g_sink;
    g_sink = sink;
    return prev;
}

int message_box(const std::string& text, const std::string& caption, unsigned flags) {
    return message_sink().message_box(text, caption, flags);
}

int StderrSink::message_box(const std::string& text, const std::string& caption, unsigned) {
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return IDOK;
}

// The exec function is not called, so the dialog does not open and the caller simply gets IDOK.
int StderrSink::modal_dialog(const std::string& name, const std::function<int()>&) {
    std::fprintf(stderr, "[dialog %s]\n", name.c_str());
    return IDOK;
}

int QtMessageSink::message_box(const std::string& text, const std::string& caption, unsigned flags) {
    QMessageBox box;
    box.setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    box.setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    // Bits 4 to 7 choose the icon and bits 0 to 3 the buttons: 0x34 is MB_ICONWARNING with
    // MB_YESNO.
    switch (flags & 0xF0u) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (flags & 0x0Fu) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

int RecordingSink::message_box(const std::string& text, const std::string& caption, unsigned flags) {
    messages.push_back({text, caption, flags});
    return answer;
}

int RecordingSink::modal_dialog(const std::string& name, const std::function<int()>& exec) {
    dialogs.push_back(name);
    // Runs before run_dialogs and dialog_answer are read, so the callback can still change both
    // for this very dialog.
    if (on_dialog) on_dialog(name);
    if (run_dialogs) return exec();
    return dialog_answer;
}

} // namespace platform
