/*
 * Runs the main window: it builds menus, docking bars, status bar and shortcuts around an area of
 * label windows, and routes commands between them. Menu items, buttons and shortcuts meet in
 * on_command, which tries the active view, its frame, this frame and then the application, and
 * afterwards refreshes the command states through query_state. The menu set in use depends on the
 * chosen language and on whether a label is open; shared_, default_ and current_ hold that choice.
 * LoadFrame has to run before labels are added, as it creates the area that holds them.
 */
#include "zelmark/shell/CMainFrame.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolButton>

#include "platform/ui/MessageSink.h"
#include <QStatusBar>

#include "platform/errors/ErrorCode.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/resources/AcceleratorTable.h"
#include "platform/resources/MenuBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/canvas/CCanvasHost.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/services/CToolBoxTarget.h"
#include "zelmark/shell/CAboutDlg.h"
#include "zelmark/shell/CChildFrame.h"
#include "zelmark/shell/CCoolBar.h"
#include "zelmark/shell/CMainFrameCaption.h"
#include "zelmark/shell/CReToolBar.h"
#include "zelmark/shell/CToolbarExtend.h"
#include "zelmark/shell/CZelmarkView.h"
#include "zelmark/shell/resource.h"
#include "zelmark/shell/toolbox/CCoolTabCtrl.h"
#include "zelmark/shell/toolbox/CKWTreeCtrl.h"
#include "zelmark/widgets/ShellArt.h"

namespace res = platform::resources;

namespace zelmark {

namespace {

// Indexed by MenuKind, so the order here has to follow that enumeration; the same ids are used
// both to build a menu and to translate it.
constexpr int kMenuIds[CMainFrame::kMenuKinds] = {IDR_ZELMARKTYPE_CN, IDR_MAINFRAME, IDR_MENU_DOCUMENT_EN,
                                                  IDR_MENU_DEFAULT_EN};
// Dynamic properties put on actions: the first and third mark recent-file and window entries so
// that a rebuild can find and remove them, the second keeps a check state of 0, 1 or 2, of which
// QAction itself can hold only two.
constexpr const char* kMruProperty = "zmRecentFile";
constexpr const char* kCheckProperty = "zmCheckState";
constexpr const char* kWindowItemProperty = "zmWindowItem";

// A string resource in the language in use.
std::string load_string(std::uint32_t id) {
    // A translated text wins; without one the program's own resource is used, and an id unknown to
    // both gives an empty string.
    if (auto s = zelfeed::CLanguage::TranslateString_s(id)) return *s;
    auto s = zelmark_resources().load_string(id);
    return s ? *s : std::string();
}

std::string translate_tab(const char* text) { return zelfeed::CLanguage::TranslateTab_s(text); }

// ID_LANGUAGE_ENGLISH is not relied on to lie in this range: callers that want it included test
// for it separately.
bool is_language_command(std::uint32_t id) { return id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST; }

// Goes depth first and calls fn on an entry before entering its submenu, so a submenu that fn
// attaches to an entry is visited too.
void for_each_action(QWidget* menu, const std::function<void(QAction*)>& fn) {
    for (QAction* a : menu->actions()) {
        fn(a);
        if (QMenu* sub = a->menu()) for_each_action(sub, fn);
    }
}

// A combo box that runs a piece of work once, just before its list is next shown.
class CFontBoxWidget : public QComboBox {
public:
    // The bar gives the box its width: its items (words, no pictures) are not measured for one.
    CFontBoxWidget() {
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setIconSize(QSize(0, 0));
    }
    void before_next_popup(std::function<void()> work) { before_popup_ = std::move(work); }
    void showPopup() override {
        // The work is taken out of the member before it runs, so it happens once, and work that it
        // schedules itself is kept for the next popup.
        if (auto work = std::exchange(before_popup_, nullptr)) work();
        QComboBox::showPopup();
    }

private:
    std::function<void()> before_popup_;
};

// A font box of the quick-menu bar as the canvas fills and reads it.
class CQtFontComboBox : public CFontComboBox {
public:
    explicit CQtFontComboBox(CFontBoxWidget* box) : box_(box) {}
    void reset_content() override { box_->clear(); }
    int add_string(const std::string& text) override {
        box_->addItem(QString::fromStdString(text));
        return box_->count() - 1;
    }
    int find_string(int start, const std::string& text) override { return find(start, text, false); }
    int find_string_exact(int start, const std::string& text) override { return find(start, text, true); }
    int get_count() override { return box_->count(); }
    void set_cur_sel(int index) override {
        // Signals are held back while the program sets the selection, so that listeners do not
        // take it for a change made in the box. A negative index means no selection and also
        // empties the edit field.
        const QSignalBlocker quiet(box_);
        box_->setCurrentIndex(index);
        if (index < 0 && box_->isEditable()) box_->setEditText(QString());
    }
    void set_dropped_width(int width) override { box_->view()->setMinimumWidth(width); }
    // The texts are measured (in the context's font, on the screen) when the list is first
    // shown: loading that font is the larger part of the work.
    void set_dropped_width_of(const std::vector<std::string>& texts, platform::CDC* dc) override {
        platform::CFont* font = dc ? dc->GetCurrentFont() : nullptr;
        platform::LOGFONT lf{};
        // Without a usable font there is nothing to copy for later, and a list already on screen
        // cannot wait for its next opening, so in both cases the width is measured at once.
        if (!font || !font->GetLogFont(&lf) || box_->view()->isVisible()) {
            CFontComboBox::set_dropped_width_of(texts, dc);
            return;
        }
        // The texts and the font description are captured by value, since the caller's device
        // context may be gone when the list opens. The base version is called by its qualified
        // name; a plain call would come back to this override and only schedule the work again.
        box_->before_next_popup([this, texts, lf] {
            platform::CFont same;
            same.CreateFontIndirect(&lf);
            platform::CDC screen;
            screen.CreateDC("DISPLAY");
            screen.SelectObject(&same);
            CFontComboBox::set_dropped_width_of(texts, &screen);
        });
    }
    void enable(int on) override { box_->setEnabled(on != 0); }
    // An open list counts as focus, because the keyboard focus can then be in the popup view
    // instead of the box.
    bool has_focus() override { return box_->hasFocus() || (box_->view() && box_->view()->isVisible()); }
    void set_window_text(const std::string& text) override {
        const QSignalBlocker quiet(box_);
        if (box_->isEditable()) box_->setEditText(QString::fromStdString(text));
    }

private:
    int find(int start, const std::string& text, bool exact) {
        const QString t = QString::fromStdString(text);
        const int n = box_->count();
        for (int k = 1; k <= n; ++k) {
            // The search begins after start and wraps round, so the start item is tried last: with
            // 5 items and start 2 the order is 3, 4, 0, 1, 2. A start of -1 gives 0 to 4. An empty
            // box skips the loop, so there is no division by zero.
            const int i = ((start < 0 ? -1 : start) + k) % n;
            const QString item = box_->itemText(i);
            if (exact ? item.compare(t, Qt::CaseInsensitive) == 0 : item.startsWith(t, Qt::CaseInsensitive)) return i;
        }
        return -1;
    }
    CFontBoxWidget* box_;
};

} // namespace

// What the tool box asks of the active editing view.
class CMainFrame::ToolBoxTarget : public CToolBoxTarget {
public:
    explicit ToolBoxTarget(CMainFrame& frame) : frame_(frame) {}
    bool active_view_zoom(double* zoom) override {
        CZelmarkView* view = frame_.active_view();
        if (!view) return false;
        *zoom = view->zoom;
        return true;
    }
    void add_object(const std::string& type_name, int x, int y) override {
        CZelmarkView* view = frame_.active_view();
        if (!view) return;
        const platform::CPoint scroll = view->get_scroll_position();
        // The scroll position is taken off the given point before the drop: x = 100 with a scroll
        // of 30 is passed on as 70.
        CGlobal::guard(0x2C4, [&] { view->m_canvas.drop_object_type(type_name, view, x - scroll.x, y - scroll.y); });
        view->UpdateAllViews();
    }
    void edit_template_properties(int item) override {
        if (CZelmarkView* view = frame_.active_view()) view->on_template_properties(item, 0);
    }

private:
    CMainFrame& frame_;
};

// Creates no windows; they come with LoadFrame. Until then mdi_ is null, and active_frame, views
// and child_frames answer with nothing.
CMainFrame::CMainFrame(CFrameApp& app, const CServices& services)
    : app_(app), services_(services), toolbox_target_(std::make_unique<ToolBoxTarget>(*this)) {}

CMainFrame::~CMainFrame() {
    // The built-in texts went by this frame's menus.
    zelfeed::CLanguage::SetBuiltinLanguage(0);
    // The children go first, while the frame can still answer them; their going activates no
    // other frame's menus and commands.
    if (mdi_) {
        QObject::disconnect(mdi_, &QMdiArea::subWindowActivated, this, nullptr);
        for (QMdiSubWindow* w : mdi_->subWindowList()) delete w;
    }
    // Members are destroyed before QWidget deletes the remaining children. The object list in this
    // bar holds a plain pointer to toolbox_target_, so the bar is deleted here while the target
    // still exists.
    delete m_pToolboxBar;
    m_pToolboxBar = nullptr;
    m_wndToolBox = nullptr;
}

// The order matters: build_menus creates the language menu that menu() later inserts into each
// menu root. The result is that of CGlobal::guard around the whole construction.
bool CMainFrame::LoadFrame() {
    return CGlobal::guard(0x2C2, [&] {
        setWindowTitle(QString::fromStdString(load_string(IDR_MAINFRAME)));
        setObjectName("CMainFrame");
        mdi_ = new QMdiArea(this);
        mdi_->setViewMode(QMdiArea::SubWindowView);
        mdi_->setBackground(QColor(128, 128, 128));
        setCentralWidget(mdi_);
        // The signal also comes with a null window when none is active. The cast then yields null
        // and only the menus, window list and command states are refreshed.
        QObject::connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (auto* frame = dynamic_cast<CChildFrame*>(w)) {
                frame->ActivateFrame();
                if (frame->view()) frame->view()->OnActivateView(true);
            }
            on_document_count_changed();
        });
        build_menus();
        build_bars();
        build_status_bar();
        install_accelerators();
        resize(1024, 768);
    });
}

void CMainFrame::build_menus() {
    // The language commands: the built-in texts, then one per language file.
    language_menu_ = new QMenu("&Language", this);
    // The built-in texts come with the Chinese or the English menus.
    auto* builtin = new QAction(QString::fromUtf8("中文"), language_menu_);
    res::set_command_id(builtin, ID_LANGUAGE_FIRST);
    language_menu_->addAction(builtin);
    auto* english = new QAction(QStringLiteral("English"), language_menu_);
    res::set_command_id(english, ID_LANGUAGE_ENGLISH);
    language_menu_->addAction(english);
    zelfeed::CLanguage::List(language_menu_);
    // Entries added by CLanguage::List are connected here together with the two built-in ones, so
    // new entries have to be in the menu before this loop. Separators stay uncheckable.
    for (QAction* a : language_menu_->actions()) {
        a->setCheckable(!a->isSeparator());
        connect_command(a);
    }
    QObject::connect(language_menu_, &QMenu::aboutToShow, this, [this] { update_menu(language_menu_); });
    // The menus of a kind are built when first shown or asked for.
}

QMenu* CMainFrame::menu(MenuKind kind) {
    // Each menu root is built once and then kept, so its actions and connections survive switching
    // between menus. A resource that cannot be built raises an error code and leaves the slot
    // null, so the next call tries again.
    if (menus_[kind]) return menus_[kind];
    QMenu* root = new QMenu(this);
    if (!res::MenuBuilder::build(root, zelmark_resources(), kMenuIds[kind])) {
        delete root;
        platform::throw_code(0xE8000409u);
    }
    // The slot is filled before the lists are updated below, because update_recent_files and
    // update_window_list walk menus_ and would otherwise pass this menu over.
    menus_[kind] = root;
    for_each_action(root, [this](QAction* a) {
        connect_command(a);
        if (QMenu* sub = a->menu()) {
            // States are worked out when a popup is about to open, so the user sees current ones
            // even if nothing refreshed them since.
            QObject::connect(sub, &QMenu::aboutToShow, this, [this, sub] { update_menu(sub); });
            QObject::connect(sub, &QMenu::hovered, this, [this](QAction* h) {
                if (const auto id = res::command_id(h)) set_status_text(0, GetMessageString(id));
            });
        }
    });
    // The menus show the tool bar's pictures of New, Open, Save, Cut, Copy and Paste.
    for_each_action(root, [](QAction* a) {
        switch (res::command_id(a)) {
        case ID_FILE_NEW:
        case ID_FILE_OPEN:
        case ID_FILE_SAVE:
        case ID_EDIT_CUT:
        case ID_EDIT_COPY:
        case ID_EDIT_PASTE:
            if (has_command_icon(res::command_id(a))) a->setIcon(command_icon(res::command_id(a), QSize(16, 15)));
            break;
        default: break;
        }
    });
    // The document menus' popups have a light blue background. A style sheet makes a style of
    // its own for its menu: it is set when the popup first opens, before its size is worked out.
    if (kind == kDocumentCn || kind == kDocumentEn)
        for_each_action(root, [](QAction* a) {
            if (QMenu* sub = a->menu())
                QObject::connect(sub, &QMenu::aboutToShow, sub, [sub] {
                    if (sub->styleSheet().isEmpty())
                        sub->setStyleSheet("QMenu { background-color: rgb(215, 233, 253); }");
                });
        });
    // The language commands follow the status bar command.
    for (QAction* top : root->actions()) {
        QMenu* sub = top->menu();
        if (!sub) continue;
        if (res::find_command(sub, ID_VIEW_STATUS_BAR)) {
            sub->addSeparator();
            // One language menu is shared by the menu roots, so its check marks and title are kept
            // in a single place. Only the first popup with the status bar command receives it.
            sub->addMenu(language_menu_);
            break;
        }
    }
    // In the language now chosen, with the recent files and open labels of the other menus.
    if (translated_) zelfeed::CLanguage::TranslateMenu(root, kMenuIds[kind]);
    update_recent_files();
    update_window_list();
    return root;
}

// Separators and other entries without an id are skipped, and so are entries that open a submenu.
// The id is read when the action fires, not when it is connected.
void CMainFrame::connect_command(QAction* a) {
    const std::uint32_t id = res::command_id(a);
    if (id == 0 || a->menu()) return;
    QObject::connect(a, &QAction::triggered, this, [this, a] { on_command(res::command_id(a)); });
}

void CMainFrame::build_bars() {
    const CommandHandler handler = [this](std::uint32_t id) { on_command(id); };
    auto* control_bar = new CCoolBar();
    control_bar->Create("Control Bar", this, QSize(230, 260), true, 0xE821, 0);
    m_wndToolBox = new CCoolTabCtrl();
    // A null tree is allowed here and leaves the data source page with an empty tree.
    m_wndToolBox->init_pages(services_.data_sources->create_data_tree());
    m_wndToolBox->object_list().set_target(toolbox_target_.get());
    m_wndToolBox->on_retranslate = [this] { services_.data_sources->retranslate_data_trees(); };
    control_bar->set_child(m_wndToolBox);
    addDockWidget(Qt::LeftDockWidgetArea, control_bar);
    m_pToolboxBar = control_bar;

    auto* toolbar = new CReToolBar(this);
    toolbar->LoadToolBar({}, handler);
    addToolBar(Qt::TopToolBarArea, toolbar);
    m_wndToolBar = toolbar;

    auto* box = new CCoolBar();
    box->Create("ToolBar Box", this, QSize(100, 100), true, 124, 0);
    m_wndQuickMenu = new CToolbarExtend();
    m_wndQuickMenu->LoadToolBar({}, handler);
    box->set_child(m_wndQuickMenu);
    addDockWidget(Qt::LeftDockWidgetArea, box);
    m_wndToolBarBox = box;

    auto* face = new CFontBoxWidget();
    face->setObjectName("FontName");
    auto* size = new CFontBoxWidget();
    size->setObjectName("FontSize");
    size->setEditable(true);
    m_wndQuickMenu->place_widget(ID_FONT_FACE, face, 120);
    m_wndQuickMenu->place_widget(ID_FONT_SIZE, size, 50);
    // Both boxes start empty and disabled, the same state disable_font_boxes restores when no
    // label is active.
    for (QComboBox* b : {face, size}) {
        b->setEnabled(false);
        b->clear();
    }
    // QComboBox emits activated only for a choice made by the user, so filling the boxes or
    // selecting an entry from code does not change the font of the label.
    QObject::connect(face, &QComboBox::activated, this,
                     [this, face](int) { OnFontNameChange(face->currentText().toStdString()); });
    QObject::connect(size, &QComboBox::activated, this,
                     [this, size](int) { OnFontSizeChange(size->currentText().toStdString()); });
    face_box_ = std::make_unique<CQtFontComboBox>(face);
    size_box_ = std::make_unique<CQtFontComboBox>(size);
    CMainFrameCaption::install_menu_line(menuBar());
    // The program's windows, child frames and dialogs included, show the logo.
    const QIcon logo = CMainFrameCaption::caption_logo();
    QApplication::setWindowIcon(logo);
    setWindowIcon(logo);
}

CFontComboBox* CMainFrame::font_face_box() { return face_box_.get(); }
CFontComboBox* CMainFrame::font_size_box() { return size_box_.get(); }

// Menus already built are translated here; those still to be built are translated by menu(), which
// looks at translated_. The menu shown then depends on whether a label is open.
void CMainFrame::choose_menus(bool chinese) {
    shared_ = chinese ? kDocumentCn : kDocumentEn;
    default_ = chinese ? kDefaultCn : kDefaultEn;
    translated_ = true;
    for (int k = 0; k < kMenuKinds; ++k)
        if (menus_[k]) zelfeed::CLanguage::TranslateMenu(menus_[k], kMenuIds[k]);
    show_menu(active_view() ? shared_ : default_);
}

void CMainFrame::show_menu(MenuKind kind) {
    // Set before the rest, because set_language_menu_title reads it to choose the title. The bar
    // only borrows the actions of the menu root, so clearing it leaves them usable for the next
    // switch.
    current_ = kind;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QAction* a : menu(kind)->actions()) bar->addAction(a);
    set_language_menu_title();
    // The built-in texts (dialogs, pages, messages, the tool box) show in the menus' language.
    const std::uint16_t language = kind == kDocumentCn || kind == kDefaultCn ? 0x804 : 0x409;
    // The texts are fetched again only when the built-in language really changes; moving between
    // the document and default menus of one language skips that work.
    if (zelfeed::CLanguage::BuiltinLanguage() != language) {
        zelfeed::CLanguage::SetBuiltinLanguage(language);
        retranslate();
    }
}

void CMainFrame::build_status_bar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    for (std::uint32_t id : {IDS_STATUS_PANE0, IDS_STATUS_PANE1, IDS_STATUS_PANE2}) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QString("pane%1").arg(panes_.size()));
        const QString blanks = QString::fromStdString(load_string(id));
        // The pane's resource string serves as a measure: its width in the pane's font is halved,
        // so 200 pixels give a minimum of 100. The middle pane has stretch 1 and takes the space
        // left over.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(blanks) / 2);
        bar->addWidget(pane, id == IDS_STATUS_PANE1 ? 1 : 0);
        panes_.push_back(pane);
    }
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(indicator, bar);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
    panes_[2]->setText(QString::fromStdString(load_string(IDS_SERVICE_LINE)));
}

void CMainFrame::install_accelerators() {
    auto table = res::AcceleratorTable::load(zelmark_resources(), IDR_MAINFRAME);
    if (!table) return;
    for (const res::Accelerator& acc : *table) {
        const QKeySequence keys = acc.key_sequence();
        if (keys.isEmpty()) continue;
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        // The id is copied out because the table and its entries are gone by the time the shortcut
        // fires. Shortcuts enter on_command like menu items, so the same routing and the same
        // block during a preview apply to them.
        const std::uint32_t id = acc.id;
        QObject::connect(shortcut, &QShortcut::activated, this, [this, id] { on_command(id); });
    }
}

// Puts the preview in place of the label area, one at a time; a second request is ignored. The
// front window is noted before the area is hidden, so that end_preview can bring it back.
void CMainFrame::begin_preview(QWidget* preview) {
    if (!preview || preview_) return;
    preview_ = preview;
    front_for_preview_ = mdi_->activeSubWindow();
    hidden_for_preview_.clear();
    // Only widgets visible now are hidden and noted, so a bar the user had switched off stays off
    // after the preview. Floating bars are windows of their own and, like the status bar, are left
    // alone.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != mdi_ && w != statusBar() && w->isVisible() && !w->isWindow()) {
            hidden_for_preview_.push_back(w);
            w->hide();
        }
    // QMainWindow deletes its old central widget when another is set. Taking the label area out
    // first and making it a plain child again keeps the open labels alive.
    takeCentralWidget();
    mdi_->hide();
    mdi_->setParent(this);
    setCentralWidget(preview);
    preview->show();
    preview->setFocus();
}

// Undoes begin_preview and ignores a widget that is not the current preview. The preview is taken
// out before the label area returns, and is handed back without a parent and not deleted, so the
// caller still has to dispose of it.
void CMainFrame::end_preview(QWidget* preview) {
    if (!preview || preview != preview_) return;
    takeCentralWidget();
    preview->hide();
    preview->setParent(nullptr);
    preview_ = nullptr;
    setCentralWidget(mdi_);
    mdi_->show();
    for (QWidget* w : hidden_for_preview_) w->show();
    hidden_for_preview_.clear();
    // The area shown again brings its own choice of window to the front: the previewed one goes
    // back there.
    if (front_for_preview_ && mdi_->activeSubWindow() != front_for_preview_)
        mdi_->setActiveSubWindow(front_for_preview_);
    front_for_preview_ = nullptr;
    if (CZelmarkView* view = active_view()) view->setFocus();
}

// Returns whether anyone handled the command. While a preview is shown commands are refused, and
// otherwise the command states are refreshed afterwards whether or not it was handled.
bool CMainFrame::on_command(std::uint32_t id) {
    if (id == 0 || preview_) return false;
    // The wide pane tells what the last command did (where a picture went) until the next one.
    set_status_text(1, std::string());
    bool handled = false;
    CGlobal::guard(0x2C3, [&] {
        // Language commands go straight to the frame and are not offered to the view.
        if (is_language_command(id) || id == ID_LANGUAGE_ENGLISH) {
            handled = OnCmdMsg(id);
            return;
        }
        // The active view (and its document) first, then its frame, the main frame and the
        // application.
        if (CZelmarkView* view = active_view()) {
            if (view->OnCmdMsg(id)) {
                handled = true;
                return;
            }
            if (id == ID_FILE_NEW) {
                // active_frame cannot be null here, since active_view got its view from that same
                // frame.
                active_frame()->OnFileNew();
                handled = true;
                return;
            }
        }
        if (OnCmdMsg(id)) {
            handled = true;
            return;
        }
        handled = app_.OnCmdMsg(id);
    });
    update_command_ui();
    return handled;
}

bool CMainFrame::OnCmdMsg(std::uint32_t id) {
    if (id == ID_LANGUAGE_ENGLISH) {
        // Both choices change together, so opening the first label or closing the last one later
        // stays in English. The menu is shown before switch_language, which works on the menu that
        // is current at that moment.
        shared_ = kDocumentEn, default_ = kDefaultEn;
        show_menu(active_view() ? shared_ : default_);
        switch_language(ID_LANGUAGE_FIRST);
        return true;
    }
    if (is_language_command(id)) {
        // The item's check mark as the update rule gives it: a click has toggled the action's own.
        if (query_state(id).check != 1) switch_language(id);
        switch (current_) {
        case kDocumentEn:
            if (id == ID_LANGUAGE_FIRST) shared_ = kDocumentCn, default_ = kDefaultCn, show_menu(kDocumentCn);
            break;
        case kDocumentCn:
            if (id == ID_LANGUAGE_FIRST + 1) shared_ = kDocumentEn, default_ = kDefaultEn, show_menu(kDocumentEn);
            break;
        case kDefaultEn:
            if (id == ID_LANGUAGE_FIRST) shared_ = kDocumentCn, default_ = kDefaultCn, show_menu(kDefaultCn);
            break;
        case kDefaultCn:
            if (id == ID_LANGUAGE_FIRST + 3) shared_ = kDocumentEn, default_ = kDefaultEn, show_menu(kDefaultEn);
            break;
        default: break;
        }
        return true;
    }
    switch (id) {
    case ID_FILE_NEW: app_.new_label(0); return true;
    case ID_VIEW_TOOLBOX: toggle_bar(m_pToolboxBar); return true;
    case ID_VIEW_MAIN_TOOLBAR:
    case ID_VIEW_TOOLBAR: toggle_bar(m_wndToolBar); return true;
    case ID_VIEW_LABEL_TOOLBAR: toggle_bar(m_wndToolBarBox); return true;
    case ID_VIEW_STATUS_BAR: toggle_bar(statusBar()); return true;
    case ID_WINDOW_NEW: app_.new_window(); return true;
    case ID_WINDOW_CASCADE: mdi_->cascadeSubWindows(); return true;
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT: mdi_->tileSubWindows(); return true;
    case ID_NEXT_PANE: focus_next_pane(true); return true;
    case ID_PREV_PANE: focus_next_pane(false); return true;
    case ID_FILE_CLOSE:
        // close() runs the frame's own close event, where the save question can refuse. The
        // command counts as handled either way, even with no window open.
        if (QMdiSubWindow* w = mdi_->activeSubWindow()) w->close();
        return true;
    default: return false;
    }
}

namespace {

// The first control in `pane` the keyboard can reach: the pane itself, else its first child that
// takes focus by Tab.
QWidget* focus_target(QWidget* pane) {
    if (!pane || !pane->isVisible() || !pane->isEnabled()) return nullptr;
    if (pane->focusPolicy() & Qt::TabFocus) return pane;
    for (QWidget* w : pane->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
    return nullptr;
}

} // namespace

// Panes that are hidden, disabled or without a Tab stop are left out, so the cycle covers just
// those that can take the keyboard.
void CMainFrame::focus_next_pane(bool forward) {
    // The panes in order: the active label view, the tool box's page, the quick-menu bar.
    std::vector<QWidget*> panes;
    if (QWidget* view = focus_target(active_view())) panes.push_back(view);
    if (m_pToolboxBar && m_wndToolBox && !m_pToolboxBar->isHidden())
        if (const CCoolTabCtrl::tab_page_record* page = m_wndToolBox->get_page(m_wndToolBox->current_page()))
            if (QWidget* w = focus_target(page->page)) panes.push_back(w);
    if (m_wndToolBarBox && !m_wndToolBarBox->isHidden())
        if (QWidget* w = focus_target(m_wndQuickMenu)) panes.push_back(w);
    if (panes.empty()) return;
    const QWidget* focus = QApplication::focusWidget();
    int at = -1;
    // The focus is often on a control inside a pane, so an ancestor counts as a match as well as
    // the pane itself.
    for (std::size_t i = 0; i < panes.size(); ++i)
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus))) at = int(i);
    const int n = int(panes.size());
    // Adding n - 1 steps back without going negative: with 3 panes, going back from 0 gives (0 +
    // 2) % 3 = 2. With the focus elsewhere, forward starts at the first pane and backward at the
    // last.
    const int next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
    panes[std::size_t(next)]->setFocus(Qt::ShortcutFocusReason);
}

void CMainFrame::show_side_bar(bool show) {
    if (m_pToolboxBar) m_pToolboxBar->setVisible(show);
}

void CMainFrame::toggle_bar(QWidget* bar) {
    // Shown or hidden by its own state: before the frame is shown no bar is visible yet.
    if (bar) bar->setVisible(bar->isHidden());
}

// The one source of command states for menus, bars and the language switch. An active view answers
// first; what it does not know falls through to the frame's own commands, and an id nobody knows
// keeps the default state.
command_state CMainFrame::query_state(std::uint32_t id) {
    command_state state;
    state.id = id;
    if (is_language_command(id) || id == ID_LANGUAGE_ENGLISH) {
        // The built-in texts are checked under the menus shown, a language file by its command.
        const bool builtin = zelfeed::CLanguage::m_uLang == ID_LANGUAGE_FIRST;
        const bool chinese = current_ == kDocumentCn || current_ == kDefaultCn;
        if (id == ID_LANGUAGE_FIRST) state.SetCheck(builtin && chinese ? 1 : 0);
        else if (id == ID_LANGUAGE_ENGLISH) state.SetCheck(builtin && !chinese ? 1 : 0);
        else state.SetCheck(id == zelfeed::CLanguage::m_uLang ? 1 : 0);
        return state;
    }
    if (CZelmarkView* view = active_view()) {
        if (view->OnUpdateCmdUI(state)) return state;
    } else if (CZelmarkView::is_view_command(id) && id != ID_FILE_PAGE_SETUP && id != ID_HELP_TOPICS) {
        // The label's commands wait for a label; page setup is then the application's print
        // setup, and help needs no label.
        state.Enable(false);
        return state;
    }
    switch (id) {
    case ID_VIEW_TOOLBOX: state.SetCheck(m_pToolboxBar && !m_pToolboxBar->isHidden()); break;
    case ID_VIEW_MAIN_TOOLBAR:
    case ID_VIEW_TOOLBAR: state.SetCheck(m_wndToolBar && !m_wndToolBar->isHidden()); break;
    case ID_VIEW_LABEL_TOOLBAR: state.SetCheck(m_wndToolBarBox && !m_wndToolBarBox->isHidden()); break;
    case ID_VIEW_STATUS_BAR: state.SetCheck(!statusBar()->isHidden()); break;
    case ID_FILE_MRU_FILE1: state.Enable(!app_.recent_files().empty()); break;
    case ID_FILE_CLOSE:
    case ID_WINDOW_NEW:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT: state.Enable(active_view() != nullptr); break;
    default: break;
    }
    return state;
}

void CMainFrame::update_menu(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        const std::uint32_t id = res::command_id(a);
        // Only recent files past the first carry the mark, under ids past the first file's.
        if (id == 0 || (id > ID_FILE_MRU_FILE1 && a->property(kMruProperty).isValid())) continue;
        const command_state s = query_state(id);
        a->setEnabled(s.enabled);
        // Commands that report no check are left as they are, so ordinary items do not become
        // checkable. A state of 2 shows as unchecked here, while the property keeps the 2.
        if (s.has_check) {
            a->setCheckable(true);
            a->setChecked(s.check == 1);
            a->setProperty(kCheckProperty, s.check);
        }
    }
}

void CMainFrame::update_command_ui() {
    // Asking for the current menu builds it if needed. The language menu gets its own call as
    // well, so it is current even when the menu on show does not contain it.
    for_each_action(menu(current_), [this](QAction* a) {
        if (QMenu* sub = a->menu()) update_menu(sub);
    });
    update_menu(language_menu_);
    // Bars carry actions with command ids too; a button of an indeterminate command is drawn
    // half pressed.
    for (QWidget* bar : {m_wndToolBar, m_wndToolBarBox, m_pToolboxBar}) {
        if (!bar) continue;
        for (QAction* a : bar->findChildren<QAction*>()) {
            const std::uint32_t id = res::command_id(a);
            if (id == 0) continue;
            const command_state s = query_state(id);
            a->setEnabled(s.enabled);
            if (s.has_check) {
                a->setCheckable(true);
                a->setChecked(s.check == 1);
                a->setProperty(kCheckProperty, s.check);
            }
        }
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            QAction* a = button->defaultAction();
            // The check state is kept only on actions made checkable with it.
            const bool mixed = a && a->isCheckable() && a->property(kCheckProperty).toInt() == 2;
            // A style sheet is costly to set, so it is touched only when the indeterminate look
            // changes. A button not seen before has no property, which reads as false.
            if (mixed == button->property("zmIndeterminate").toBool()) continue;
            button->setProperty("zmIndeterminate", mixed);
            button->setStyleSheet(mixed ? "QToolButton { border: 1px dashed rgb(15, 51, 109); "
                                          "background-color: rgb(230, 236, 246); }"
                                        : QString());
        }
    }
    if (CZelmarkView* view = active_view()) {
        if (!m_bPreviewOpen) view->update_status_pane();
        view->update_font_boxes();
    } else {
        disable_font_boxes();
    }
}

// Menus not on show are translated too, so they are ready when a label opens or closes. The status
// text is fetched after the switch and so comes in the new language. The child windows are
// cascaded first and maximised again at the end.
void CMainFrame::switch_language(std::uint32_t id) {
    mdi_->cascadeSubWindows();
    zelfeed::CLanguage::Set(menu(current_), id);
    translated_ = true;
    for (int k = 0; k < kMenuKinds; ++k)
        if (menus_[k]) zelfeed::CLanguage::TranslateMenu(menus_[k], kMenuIds[k]);
    retranslate();
    set_status_text(0, GetMessageString(id));
    for (QMdiSubWindow* w : mdi_->subWindowList()) w->showMaximized();
    update();
}

// Fetches again the texts that the menu translation does not reach: lists, titles, tool box, tips
// and the service line. show_menu can call it whenever the built-in language changes, so missing
// bars and panes are tested for.
void CMainFrame::retranslate() {
    // The menus' own lists, which the translation of the menus does not know.
    update_recent_files();
    update_window_list();
    set_language_menu_title();
    setWindowTitle(QString::fromStdString(load_string(IDR_MAINFRAME)));
    if (m_pToolboxBar) m_pToolboxBar->setWindowTitle(QString::fromStdString(translate_tab("Control Bar")));
    if (m_wndToolBarBox) m_wndToolBarBox->setWindowTitle(QString::fromStdString(translate_tab("ToolBar Box")));
    if (m_wndToolBox) m_wndToolBox->retranslate();
    retranslate_tips(m_wndToolBar, CReToolBar::buttons());
    retranslate_tips(m_wndQuickMenu, CToolbarExtend::buttons());
    if (m_wndQuickMenu) m_wndQuickMenu->update();
    if (panes_.size() > 2) panes_[2]->setText(QString::fromStdString(load_string(IDS_SERVICE_LINE)));
}

void CMainFrame::set_language_menu_title() {
    if (!language_menu_) return;
    const bool chinese = current_ == kDocumentCn || current_ == kDefaultCn;
    language_menu_->setTitle(QString::fromStdString(translate_tab(chinese ? "语言(&L)" : "&Language")));
}

std::string CMainFrame::GetMessageString(std::uint32_t id) {
    std::string text;
    // Language entries past the first are described by the menu that lists them, with the idle
    // prompt when there is no description. Other ids are looked up as translated strings, and an
    // unknown one gives an empty text.
    if (id > ID_LANGUAGE_FIRST && id < ID_LANGUAGE_LAST + 1) {
        text = zelfeed::CLanguage::GetDescription_s(menu(current_), id);
        if (text.empty()) text = zelfeed::CLanguage::TranslateString_s(IDS_IDLE_PROMPT).value_or("");
    } else {
        text = zelfeed::CLanguage::TranslateString_s(id).value_or("");
    }
    // A resource string can hold a prompt and a tip split by a line feed; the status bar takes the
    // first part, so "Opens a label\nOpen" becomes "Opens a label". What remains is cut to 255
    // bytes.
    const std::size_t nl = text.find('\n');
    if (nl != std::string::npos) text.resize(nl);
    if (text.size() > 255) text.resize(255);
    return text;
}

// A pane number out of range is ignored, which also covers calls made before the status bar is
// built, when panes_ is empty.
void CMainFrame::set_status_text(int pane, const std::string& text) {
    if (pane < 0 || pane >= static_cast<int>(panes_.size())) return;
    panes_[pane]->setEnabled(true);
    panes_[pane]->setText(QString::fromStdString(text));
}

std::string CMainFrame::status_text(int pane) const {
    if (pane < 0 || pane >= static_cast<int>(panes_.size())) return {};
    return panes_[pane]->text().toStdString();
}

// addSubWindow gives the frame to the area, which owns it from here on. The focus is set last,
// after activation, so that typing goes to the new label.
void CMainFrame::add_child_frame(CChildFrame* frame) {
    mdi_->addSubWindow(frame);
    frame->showMaximized();
    mdi_->setActiveSubWindow(frame);
    if (frame->view()) frame->view()->setFocus();
}

CChildFrame* CMainFrame::active_frame() const {
    if (!mdi_) return nullptr;
    auto* active = dynamic_cast<CChildFrame*>(mdi_->activeSubWindow());
    // A closed frame stays in the area until its deferred deletion and can still be the active
    // one, so it is passed over. The search then runs from the end of the window list and takes
    // the last frame still open.
    if (active && !active->closed()) return active;
    const auto list = mdi_->subWindowList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto* frame = dynamic_cast<CChildFrame*>(*it); frame && !frame->closed()) return frame;
    return nullptr;
}

CZelmarkView* CMainFrame::active_view() const {
    CChildFrame* frame = active_frame();
    return frame ? frame->view() : nullptr;
}

// Gives one view per open window, so a document shown in two windows contributes two.
std::vector<CZelmarkView*> CMainFrame::views() const {
    std::vector<CZelmarkView*> out;
    if (!mdi_) return out;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* frame = dynamic_cast<CChildFrame*>(w); frame && !frame->closed() && frame->view())
            out.push_back(frame->view());
    return out;
}

// Brings forward the first window found for the document and does nothing if it has none.
void CMainFrame::activate_document(CZelmarkDoc* doc) {
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* frame = dynamic_cast<CChildFrame*>(w);
            frame && frame->view() && frame->view()->GetDocument() == doc) {
            mdi_->setActiveSubWindow(w);
            return;
        }
}

void CMainFrame::on_document_count_changed() {
    // The menu bar is filled again only when the wanted set differs from the one on show, so
    // moving between two open labels leaves it alone.
    const MenuKind want = active_view() ? shared_ : default_;
    if (want != current_) show_menu(want);
    update_window_list();
    update_command_ui();
}

std::vector<CChildFrame*> CMainFrame::child_frames() const {
    std::vector<CChildFrame*> out;
    if (!mdi_) return out;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* frame = dynamic_cast<CChildFrame*>(w); frame && !frame->closed()) out.push_back(frame);
    return out;
}

void CMainFrame::update_window_list() {
    const std::vector<CChildFrame*> frames = child_frames();
    CChildFrame* active = active_frame();
    for (QMenu* root : menus_) {
        if (!root) continue;
        // The Window popup is recognised by the command it contains, as the parent of that action,
        // so it is found whatever its position or translated title.
        QAction* first = res::find_command(root, ID_WINDOW_NEW);
        auto* popup = first ? qobject_cast<QMenu*>(first->parent()) : nullptr;
        if (!popup) continue;
        // Later: the list is rebuilt from the handler of one of its own items.
        for (QAction* a : popup->actions())
            if (a->property(kWindowItemProperty).isValid()) {
                popup->removeAction(a);
                a->deleteLater();
            }
        // The open labels under the window commands, the active one checked.
        if (frames.empty()) continue;
        QAction* separator = popup->addSeparator();
        separator->setProperty(kWindowItemProperty, -1);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            CChildFrame* frame = frames[i];
            // Entries are numbered from 1 and the digit is the access key, so the first one reads
            // "&1" followed by its title.
            auto* a = new QAction(QString("&%1 %2").arg(i + 1).arg(frame->windowTitle()), popup);
            a->setProperty(kWindowItemProperty, static_cast<int>(i));
            a->setCheckable(true);
            a->setChecked(frame == active);
            // The frame may have been deleted since the list was made. Its pointer is therefore
            // only compared with the frames still open and used when one matches. The rebuild
            // afterwards puts the check marks right, since the click has toggled the entry's own.
            QObject::connect(a, &QAction::triggered, this, [this, frame] {
                for (CChildFrame* f : child_frames())
                    if (f == frame) mdi_->setActiveSubWindow(f);
                update_window_list();
            });
            popup->addAction(a);
        }
    }
}

// A document can have several windows, so the search does not stop at the first match. The window
// list is rebuilt because it shows these titles.
void CMainFrame::update_frame_titles(CZelmarkDoc& doc) {
    if (!mdi_) return;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* frame = dynamic_cast<CChildFrame*>(w); frame && frame->view() && frame->view()->GetDocument() == &doc)
            frame->setWindowTitle(QString::fromStdString(doc.GetTitle()));
    update_window_list();
}

void CMainFrame::update_recent_files() {
    const std::vector<std::string> files = app_.recent_files();
    for (QMenu* root : menus_) {
        if (!root) continue;
        QAction* first = res::find_command(root, ID_FILE_MRU_FILE1);
        if (!first) continue;
        auto* popup = qobject_cast<QMenu*>(first->parent());
        if (!popup) continue;
        for (QAction* a : popup->actions())
            if (a->property(kMruProperty).isValid() && a != first) {
                popup->removeAction(a);
                delete a;
            }
        // The placeholder text is saved once, before the first file name replaces it. Later calls
        // find the property set and do not save a file name by mistake.
        if (!first->property("zmOriginalText").isValid()) first->setProperty("zmOriginalText", first->text());
        if (files.empty()) {
            first->setText(first->property("zmOriginalText").toString());
            first->setEnabled(false);
            continue;
        }
        // The position is looked up after the old entries are gone, so it cannot point at a
        // deleted action. Inserting each new entry before the one that follows the first keeps
        // their order: first, 2, 3 and so on. With nothing after it they are appended.
        QAction* before = nullptr;
        const auto list = popup->actions();
        const int at = static_cast<int>(list.indexOf(first));
        if (at + 1 < list.size()) before = list[at + 1];
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QString text = QString("&%1 %2").arg(i + 1).arg(
                QString::fromStdString(std::filesystem::path(files[i]).filename().string()));
            QAction* a = first;
            if (i == 0) {
                first->setText(text);
                first->setEnabled(true);
            } else {
                a = new QAction(text, popup);
                // The id carries the position in the list, so entry i has the first file's id plus
                // i. The first action is reused instead of recreated, because it marks the place
                // of the list even when that is empty.
                res::set_command_id(a, static_cast<std::uint32_t>(ID_FILE_MRU_FILE1 + i));
                a->setProperty(kMruProperty, static_cast<int>(i));
                connect_command(a);
                popup->insertAction(before, a);
            }
            a->setToolTip(QString::fromStdString(files[i]));
        }
    }
}

void CMainFrame::disable_font_boxes() {
    for (CFontComboBox* box : {face_box_.get(), size_box_.get()}) {
        if (!box) continue;
        box->reset_content();
        box->enable(0);
    }
}

void CMainFrame::OnFontNameChange(const std::string& face) {
    if (CZelmarkView* view = active_view()) view->set_font_face(face);
}

void CMainFrame::OnFontSizeChange(const std::string& size) {
    if (CZelmarkView* view = active_view()) view->set_font_size(size);
}

void CMainFrame::show_about_box() { CAboutDlg::open(this, app_.language()); }

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Every label asks its save question; a Cancel keeps the program running.
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        if (auto* frame = dynamic_cast<CChildFrame*>(w); frame && frame->closed()) continue;
        mdi_->setActiveSubWindow(w);
        if (!w->close()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

// ---- What the views ask of the application ----

void CMainFrame::view_closed(CZelmarkView* view) { app_.view_closed(view); }

void CMainFrame::add_to_recent_files(const std::string& path) { app_.add_to_recent_files(path); }

bool CMainFrame::run_file_dialog(file_dialog_request& request) { return app_.run_file_dialog(request); }

std::string CMainFrame::create_component_file() {
    // The view's request is passed to the component tree; without a tool box the result is empty,
    // the same answer as when no file was created.
    return m_wndToolBox ? m_wndToolBox->component_tree().create_component_file() : std::string();
}

} // namespace zelmark
