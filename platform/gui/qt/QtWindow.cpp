#include "platform/gui/qt/QtWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/gui/qt/BandedProgressBar.h"
#include "platform/gui/qt/LampWidget.h"
#include "platform/gui/qt/PlainLineDelegate.h"
#include "platform/gui/qt/WholeLineList.h"
#include "platform/gui/qt/WrappingLabel.h"
#include "platform/gui/qt/SpinArrows.h"

namespace axo::gui {

namespace {

// The id of a dialog's cancel button; the user's close of a window
// notifies it, so the dialog's own cancel handling runs.
constexpr int cancelId = 2;

// The frame round a top-level window as its platform knows it now.
QMargins frameMargins(const QWidget& widget) {
    const QWindow* window = widget.windowHandle();
    return window ? window->frameMargins() : QMargins();
}

// The window's own widget: reports the user's close instead of closing, and
// a change of the frame round it. A window manager frames a window only
// once it is mapped, before the window's first expose; a move or a resize
// may bring another frame later. It knows the sizes the program gave it,
// so that a size from the window system that is none of them (the user's
// drag of an edge) or a maximise marks it placed by its user: from then on
// the window manager alone sizes it (a restore brings back the frame from
// before the maximise, as the window manager keeps it).
class WindowWidget : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onCloseRequest;
    // Watches the frame of the window's platform window (made already) from
    // now on, starting with the one it has.
    void onFrameChange(std::function<void()> handler) {
        frame_ = frameMargins(*this);
        frameChanged_ = std::move(handler);
        if (QWindow* window = windowHandle()) window->installEventFilter(this);
    }
    // A size of the program's own.
    void giveSize(QSize size) {
        std::shift_right(given_.begin(), given_.end(), 1);
        given_.front() = size;
        resize(size);
    }
    bool placedByUser() const { return placedByUser_ || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)); }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (onCloseRequest) onCloseRequest();
    }
    bool event(QEvent* event) override {
        const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
        if (event->type() == QEvent::Resize && event->spontaneous()) noticeSize(static_cast<QResizeEvent&>(*event).size());
        if (event->type() == QEvent::WindowStateChange && placedByUser()) placedByUser_ = true;
        const bool handled = QWidget::event(event);
        if (placed) noticeFrameSoon();
        return handled;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == windowHandle() && event->type() == QEvent::Expose) noticeFrameSoon();
        return QWidget::eventFilter(watched, event);
    }

private:
    // The window system's news of a size: a size given a moment ago may
    // still come after a later one.
    void noticeSize(QSize size) {
        if (frameChanged_ && std::ranges::find(given_, size) == given_.end()) placedByUser_ = true;
    }
    // The platform reads the frame from the window system as it is now,
    // which may be ahead of the news still queued: a maximise's new frame
    // comes before its size and its state. The frame is looked at once
    // those queued with it are in, so that the program does not move a
    // window the window manager is maximising (which ends the maximise).
    void noticeFrameSoon() {
        if (!frameChanged_ || frameNoticePending_) return;
        frameNoticePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                frameNoticePending_ = false;
                noticeFrame();
            },
            Qt::QueuedConnection);
    }
    void noticeFrame() {
        if (!frameChanged_ || !isVisible() || placedByUser()) return;
        if (const QMargins frame = frameMargins(*this); frame != frame_) {
            frame_ = frame;
            frameChanged_();
        }
    }

    QMargins frame_;
    std::function<void()> frameChanged_;
    std::array<QSize, 4> given_{};
    bool placedByUser_ = false;
    bool frameNoticePending_ = false;
};

// The window at `size` (its own when none), within its screen's available
// area less its frame, and its frame moved into that area. The frame is
// read before the window is resized: a platform may know it again only
// once the window system took the new size (under X11 its margins come
// from the window manager's frame window, still at the old size meanwhile).
void fitFrameIntoScreen(WindowWidget& widget, std::optional<QSize> size = std::nullopt) {
    const QScreen* screen = widget.screen();
    const QMargins frame = frameMargins(widget);
    QSize fitting = size.value_or(widget.size());
    if (screen) {
        const QSize room = screen->availableGeometry().size().shrunkBy(frame);
        fitting = fitting.boundedTo(room).expandedTo(widget.minimumSizeHint());
    }
    if (fitting != widget.size()) widget.giveSize(fitting);
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QRect placed = widget.geometry().marginsAdded(frame);
    if (!room.contains(placed)) {
        widget.move(std::clamp(placed.x(), room.left(), std::max(room.left(), room.right() + 1 - placed.width())),
                    std::clamp(placed.y(), room.top(), std::max(room.top(), room.bottom() + 1 - placed.height())));
    }
}

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string stdText(const QString& text) { return text.toStdString(); }

// A vertical slider has its minimum at the top, as a trackbar has, so that
// positions mean the same on every backend.
// Scrolling to a line lays the whole list out again; the lines a tick adds
// one by one are scrolled to once, when the GUI thread next turns to its events.
void scrollToCurrentSoon(QListWidget* list) {
    static const char* const pending = "axoScrollPending";
    if (list->property(pending).toBool()) return;
    list->setProperty(pending, true);
    QMetaObject::invokeMethod(
        list,
        [list] {
            list->setProperty(pending, false);
            if (QListWidgetItem* item = list->currentItem()) list->scrollToItem(item);
        },
        Qt::QueuedConnection);
}

// The size the style gives a line of the list, as the list's view lays it out.
QSize styledLineSize(const QListWidget& list, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.fontMetrics = list.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list);
}

// The selected row of a single-selection list, -1 none.
int selectedRow(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

QSlider* makeSlider(Qt::Orientation orientation, QWidget* parent) {
    auto* slider = new QSlider(orientation, parent);
    slider->setRange(0, 100);
    if (orientation == Qt::Vertical) {
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
    }
    return slider;
}

// A list box asks for the height of a few lines, not Qt's 192 pixels: the
// rows it spans then keep the height their other controls ask for, and a
// page with room to spare still gives it all (a list expands).
class ListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

    QSize sizeHint() const override {
        constexpr int lines = 5;
        return {QListWidget::sizeHint().width(), lines * fontMetrics().lineSpacing() + 2 * frameWidth()};
    }
};

// The room under a tab bar: it scrolls a page taller or wider than the room
// has, so the window's minimum does not follow its pages. It asks for the
// size its largest page wants, shown or hidden, so that the window opens
// as large as its largest page wants (within its screen's room), whichever
// page the first tab shows.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        if (!widget() || !widget()->layout()) return QScrollArea::sizeHint();
        QSize largest(0, 0);
        for (QWidget* page : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            largest = largest.expandedTo(page->sizeHint().expandedTo(page->minimumSizeHint()));
        }
        const QMargins margins = widget()->layout()->contentsMargins();
        const int frame = 2 * frameWidth();
        return largest + QSize(margins.left() + margins.right() + frame + verticalScrollBar()->sizeHint().width(),
                               margins.top() + margins.bottom() + frame);
    }
};

// A tab bar asks for no more width than its scroll arrows need: beyond
// that its tabs scroll, and the pages, not the sum of every tab's caption,
// decide how wide the window opens.
class PageTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    QSize sizeHint() const override {
        const QSize whole = QTabBar::sizeHint();
        if (measuring_) return whole;  // Qt's minimum asks for the hint's height
        measuring_ = true;
        const int least = minimumSizeHint().width();
        measuring_ = false;
        return {least, whole.height()};
    }

private:
    mutable bool measuring_ = false;
};

// Switches to the next or previous tab, round the ends, as Qt's tab widgets
// do on Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp; disabled
// tabs are passed over.
void stepTab(QTabBar& tabs, int step) {
    const int count = tabs.count();
    for (int index = tabs.currentIndex(), tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (tabs.isTabEnabled(index)) {
            tabs.setCurrentIndex(index);
            return;
        }
    }
}

void addTabKeys(QWidget& box, QTabBar& tabs) {
    const struct {
        QList<QKeySequence> keys;
        int step;
    } moves[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1},
        {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         -1},
    };
    for (const auto& move : moves) {
        auto* shortcut = new QShortcut(&box);
        shortcut->setKeys(move.keys);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &tabs, [&tabs, step = move.step] { stepTab(tabs, step); });
    }
}

// The tab bar with the area under it where its pages lie on top of each other.
QWidget* makeTabBar(QWidget* parent, QTabBar*& tabs, QWidget*& pageArea) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabs = new PageTabBar(box);
    tabs->setExpanding(false);
    auto* room = new PageScrollArea(box);
    room->setFrameShape(QFrame::NoFrame);
    room->setWidgetResizable(true);
    pageArea = new QWidget(room);
    auto* pages = new QGridLayout(pageArea);
    pages->setContentsMargins(4, 4, 4, 4);
    room->setWidget(pageArea);
    layout->addWidget(tabs);
    layout->addWidget(room, 1);
    addTabKeys(*box, *tabs);
    return box;
}

}  // namespace

QtWindow::QtWindow(const DialogSpec& spec, QWidget* parent) : dialogId_(spec.dialogId) {
    auto* widget = new WindowWidget(parent);
    widget->onCloseRequest = [this] { userClose(); };
    widget_ = widget;
    if (!parent) widget->setWindowTitle(qText(spec.title));
    widget->hide();
    new QGridLayout(widget);
    build(spec.controls);
}

QtWindow::~QtWindow() {
    if (widget_) delete widget_.data();
}

// On a page a lamp and a button keep their caption's width, as its rows
// keep their height: they stand in the middle of a wider column, under
// its caption.
Qt::Alignment QtWindow::pageAlignment(ControlKind kind) const {
    const bool ownWidth = kind == ControlKind::Lamp || kind == ControlKind::Button;
    return ownWidth && widget_->parentWidget() ? Qt::AlignHCenter : Qt::Alignment{};
}

void QtWindow::build(std::span<const ControlSpec> controls) {
    auto* grid = static_cast<QGridLayout*>(widget_->layout());
    for (const ControlSpec& control : controls) {
        Control made = makeControl(control);
        grid->addWidget(made.outer, control.row, control.column, control.rowSpan, control.columnSpan,
                        pageAlignment(control.kind));
        // The pages get what the window has to spare, not the rows around them.
        if (control.kind == ControlKind::TabBar) grid->setRowStretch(control.row, 1);
        if (control.id == 0 || controls_.contains(control.id)) continue;
        controls_.emplace(control.id, made);
        connectNotifications(control.id, made);
    }
    if (widget_->parentWidget()) keepSpareRoomBelow(*grid);
}

// A page's rows keep their natural height and its spare room goes below its
// last row, unless a list or a text box of the page can use it.
void QtWindow::keepSpareRoomBelow(QGridLayout& grid) {
    if (spareRow_ >= 0) grid.setRowStretch(spareRow_, 0);
    spareRow_ = -1;
    if (grid.expandingDirections() & Qt::Vertical) return;
    spareRow_ = grid.rowCount();
    grid.setRowStretch(spareRow_, 1);
}

// A widget added to a shown window stays hidden until it is shown itself.
void QtWindow::addControls(std::span<const ControlSpec> controls) {
    if (!widget_) return;
    std::vector<ControlSpec> fresh;
    for (const ControlSpec& control : controls) {
        if (control.id == 0 || !controls_.contains(control.id)) fresh.push_back(control);
    }
    build(fresh);
    for (const ControlSpec& control : fresh) {
        if (const Control* made = find(control.id); made && control.id != 0) made->outer->show();
    }
    widget_->updateGeometry();
}

QButtonGroup* QtWindow::radioGroup(int group) {
    QButtonGroup*& buttons = radioGroups_[group];
    if (!buttons) buttons = new QButtonGroup(widget_);
    return buttons;
}

QtWindow::Control QtWindow::makeControl(const ControlSpec& spec) {
    QWidget* parent = widget_;
    QString caption = qText(spec.caption);
    auto plain = [&](QWidget* widget) { return Control{spec.kind, widget, widget}; };
    switch (spec.kind) {
    case ControlKind::Label: return plain(new WrappingLabel(caption, parent));
    case ControlKind::Lamp: {
        auto* lamp = new LampWidget(parent);
        lamp->setCaption(caption);
        return plain(lamp);
    }
    case ControlKind::Button: return plain(new QPushButton(caption, parent));
    case ControlKind::CheckBox: return plain(new QCheckBox(caption, parent));
    case ControlKind::Radio: {
        auto* radio = new QRadioButton(caption, parent);
        radio->setAutoExclusive(false);  // only the radios of one group exclude each other
        if (spec.group != 0) radioGroup(spec.group)->addButton(radio);
        return plain(radio);
    }
    case ControlKind::GroupBox: return plain(new QGroupBox(caption, parent));
    case ControlKind::Edit: return plain(new QLineEdit(caption, parent));
    case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(caption, parent);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        return plain(edit);
    }
    case ControlKind::ListBox: {
        auto* list = new ListBox(parent);
        // One line height for all: adding and scrolling to a line then costs
        // the same whatever the list's length.
        list->setUniformItemSizes(true);
        list->setItemDelegate(new PlainLineDelegate(list));
        return plain(list);
    }
    case ControlKind::WholeLineListBox: {
        auto* list = new WholeLineList(parent);
        list->setUniformItemSizes(true);
        list->setItemDelegate(new PlainLineDelegate(list));
        return plain(list);
    }
    case ControlKind::ComboBox: return plain(new QComboBox(parent));
    case ControlKind::Slider: return plain(makeSlider(Qt::Horizontal, parent));
    case ControlKind::VerticalSlider: return plain(makeSlider(Qt::Vertical, parent));
    case ControlKind::Progress: return plain(new BandedProgressBar(parent));
    case ControlKind::Spin: return plain(new SpinArrows(parent));
    case ControlKind::TabBar: {
        QTabBar* tabs = nullptr;
        QWidget* pageArea = nullptr;
        QWidget* box = makeTabBar(parent, tabs, pageArea);
        return Control{spec.kind, box, tabs, pageArea};
    }
    }
    return plain(new QWidget(parent));
}

void QtWindow::connectNotifications(int id, const Control& control) {
    QWidget* target = control.target;
    auto fire = [this, id](ControlEvent event) {
        return [this, id, event] { notify(id, event); };
    };
    auto fireValue = [this, id](ControlEvent event) {
        return [this, id, event](int value) { notify(id, event, value); };
    };
    if (auto* button = dynamic_cast<QAbstractButton*>(target)) {
        QObject::connect(button, &QAbstractButton::clicked, widget_, fire(ControlEvent::Clicked));
    } else if (auto* lamp = dynamic_cast<LampWidget*>(target)) {
        lamp->onClicked = fire(ControlEvent::Clicked);
        lamp->onDoubleClicked = fire(ControlEvent::DoubleClicked);
    } else if (auto* slider = dynamic_cast<QSlider*>(target)) {
        // A click on the groove, a key or the wheel ends its change at once, as
        // a drag ends at the release: either is reported as released.
        QObject::connect(slider, &QSlider::valueChanged, widget_, [this, id, slider](int value) {
            notify(id, ControlEvent::SliderMoved, value);
            if (!slider->isSliderDown()) notify(id, ControlEvent::SliderReleased, value);
        });
        QObject::connect(slider, &QSlider::sliderReleased, widget_,
                         [this, id, slider] { notify(id, ControlEvent::SliderReleased, slider->value()); });
    } else if (auto* list = dynamic_cast<QListWidget*>(target)) {
        // The selection, not the current row: Qt makes a row current on its
        // own when the list gets the keyboard focus, and that is no choice of the user's.
        QObject::connect(list, &QListWidget::itemSelectionChanged, widget_,
                         [this, id, list] { notify(id, ControlEvent::SelectionChanged, selectedRow(*list)); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, widget_,
                         [this, id](QListWidgetItem*) { notify(id, ControlEvent::DoubleClicked); });
    } else if (auto* combo = dynamic_cast<QComboBox*>(target)) {
        QObject::connect(combo, &QComboBox::currentIndexChanged, widget_,
                         fireValue(ControlEvent::SelectionChanged));
    } else if (auto* edit = dynamic_cast<QLineEdit*>(target)) {
        QObject::connect(edit, &QLineEdit::textChanged, widget_, fire(ControlEvent::EditChanged));
    } else if (auto* lines = dynamic_cast<QPlainTextEdit*>(target)) {
        QObject::connect(lines, &QPlainTextEdit::textChanged, widget_, fire(ControlEvent::EditChanged));
    } else if (auto* tabs = dynamic_cast<QTabBar*>(target)) {
        QObject::connect(tabs, &QTabBar::currentChanged, widget_,
                         fireValue(ControlEvent::SelectionChanged));
    } else if (auto* spin = dynamic_cast<SpinArrows*>(target)) {
        spin->onDelta = fireValue(ControlEvent::SpinDelta);
    }
}

void QtWindow::notify(int id, ControlEvent event, int value) {
    if (handler_) handler_({id, event, value});
}

void QtWindow::userClose() {
    if (handler_) notify(cancelId, ControlEvent::Clicked);
    else close();
}

const QtWindow::Control* QtWindow::find(int id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : &found->second;
}

template <class W>
W* QtWindow::as(int id) const {
    const Control* control = find(id);
    return control ? dynamic_cast<W*>(control->target) : nullptr;
}

QWidget* QtWindow::controlWidget(int id) const {
    const Control* control = find(id);
    return control ? control->target : nullptr;
}

QWidget* QtWindow::pageArea(int tabBarId) const {
    const Control* control = find(tabBarId);
    return control ? control->pageArea : nullptr;
}

bool QtWindow::adoptPage(int tabBarId, QWidget* page) {
    QWidget* area = pageArea(tabBarId);
    if (!area) return false;
    page->setParent(area);
    // A hidden page takes no room: the area fits the shown page and scrolls
    // where that page is larger than the room, so none is squeezed.
    static_cast<QGridLayout*>(area->layout())->addWidget(page, 0, 0);
    page->hide();
    return true;
}

// A list of uniform line sizes takes every line's size from one sample line
// (the last): the newest line carries the widest width so far, so that no
// line is cut and a wider one can be scrolled to. Laying a text out costs
// microseconds, and a console streams lines by the hundred: the style's room
// around a line's text is measured once per list, and a line of Latin-1
// characters is as wide as the sum of its characters' widths (kept per
// list, in fractions of a pixel) with room for kerning; a line with a tab or
// another character is measured.
void QtWindow::keepWidestLine(QListWidget& list, LineWidths& widths, QListWidgetItem& item) {
    const QFontMetrics metrics = list.fontMetrics();
    if (widths.lineHeight == 0) {
        const QString sample = QStringLiteral("x");
        const QSize styled = styledLineSize(list, sample);
        widths.frame = styled.width() - metrics.horizontalAdvance(sample);
        widths.lineHeight = styled.height();
        const QFontMetricsF exact(list.font(), &list);
        for (int code = 0; code < static_cast<int>(widths.latin1.size()); ++code) {
            widths.latin1[code] = exact.horizontalAdvance(QChar(code));
        }
    }
    if (list.count() == 0) widths.widest = 0;
    const QString& text = item.text();
    const std::optional<int> estimate = latin1Width(widths, text);
    widths.widest = std::max(widths.widest, widths.frame + (estimate ? *estimate : metrics.horizontalAdvance(text)));
    item.setSizeHint(QSize(widths.widest, widths.lineHeight));
}

// Nothing for a text with a tab or a character beyond Latin-1.
std::optional<int> QtWindow::latin1Width(const LineWidths& widths, const QString& text) {
    constexpr int kerningRoom = 2;
    qreal sum = 0;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code == u'\t' || code >= widths.latin1.size()) return std::nullopt;
        sum += widths.latin1[code];
    }
    return static_cast<int>(std::ceil(sum)) + kerningRoom + static_cast<int>(text.size() / 32);
}

void QtWindow::setTitle(std::string_view title) {
    if (widget_) widget_->setWindowTitle(qText(title));
}

std::string QtWindow::title() const { return widget_ ? stdText(widget_->windowTitle()) : std::string(); }

void QtWindow::show() {
    if (!widget_) return;
    if (opening()) openAtWantedSize();
    widget_->show();
}

void QtWindow::showOver(const QWidget& owner) {
    if (!widget_) return;
    if (opening()) {
        widget_->setWindowFlags(Qt::Dialog);
        widget_->winId();
        if (QWindow* ownerWindow = owner.window()->windowHandle()) widget_->windowHandle()->setTransientParent(ownerWindow);
        openAtWantedSize();
        placeOver(owner);
    }
    widget_->show();
}

// A top-level window's first show; one the program sized keeps its size.
bool QtWindow::opening() const {
    return !widget_->parentWidget() && !widget_->isVisible() && !widget_->testAttribute(Qt::WA_Resized);
}

// Qt opens a window no larger than two thirds of its screen, which leaves a
// laptop's screen mostly empty; a window opens at the size it wants, within
// its screen's available area less its frame.
void QtWindow::openAtWantedSize() {
    widget_->winId();  // the platform's window, whose frame a platform may know before it is shown
    auto& widget = static_cast<WindowWidget&>(*widget_);
    fitFrameIntoScreen(widget, wantedSize());
    // A window manager frames the window after the show, and the frame must
    // fit too, until its user places it.
    widget.onFrameChange([&widget] { fitFrameIntoScreen(widget); });
}

// What the window's layout wants now: the hints its page rooms keep are
// asked again, as pages came under them since.
QSize QtWindow::wantedSize() const {
    for (const auto& [id, control] : controls_) {
        if (!control.pageArea) continue;
        for (QWidget* each = control.pageArea; each && each != widget_; each = each->parentWidget()) each->updateGeometry();
    }
    if (QLayout* layout = widget_->layout()) layout->invalidate();
    return widget_->sizeHint().expandedTo(widget_->minimumSizeHint());
}

void QtWindow::takeWantedSize() {
    if (!widget_ || widget_->parentWidget() || !widget_->isVisible()) return;
    auto& widget = static_cast<WindowWidget&>(*widget_);
    if (widget.placedByUser()) return;
    fitFrameIntoScreen(widget, wantedSize().expandedTo(widget.size()));
}

// Over the middle of owner's window, within the screen.
void QtWindow::placeOver(const QWidget& owner) {
    QRect placed(QPoint(), widget_->frameGeometry().size());
    placed.moveCenter(owner.window()->frameGeometry().center());
    widget_->move(placed.topLeft());
    fitFrameIntoScreen(static_cast<WindowWidget&>(*widget_));
}

void QtWindow::hide() {
    if (widget_) widget_->hide();
}

bool QtWindow::isShown() const { return widget_ && widget_->isVisible(); }

void QtWindow::close() {
    hide();
    if (onClosed) onClosed();
}

bool QtWindow::hasControl(int id) const { return find(id) != nullptr; }

void QtWindow::setControlColorText(int id, ColourRef colour, std::string_view text) {
    if (auto* lamp = as<LampWidget>(id)) lamp->paint(colour, qText(text));
}

void QtWindow::setControlColor(int id, ColourRef colour) {
    if (auto* lamp = as<LampWidget>(id)) lamp->paint(colour, QString());
}

void QtWindow::setText(int id, std::string_view text) {
    QString value = qText(text);
    if (auto* caption = as<WrappingLabel>(id)) caption->setCaption(value);
    else if (auto* label = as<QLabel>(id)) label->setText(value);
    else if (auto* lamp = as<LampWidget>(id)) lamp->setCaption(value);
    else if (auto* button = as<QAbstractButton>(id)) button->setText(value);
    else if (auto* group = as<QGroupBox>(id)) group->setTitle(value);
    else if (auto* edit = as<QLineEdit>(id)) edit->setText(value);
    else if (auto* lines = as<QPlainTextEdit>(id)) lines->setPlainText(value);
    else if (auto* combo = as<QComboBox>(id)) {
        QSignalBlocker quiet(combo);
        combo->setCurrentIndex(combo->findText(value));
    } else return;
    if (QWidget* widget = controlWidget(id)) widget->repaint();
}

std::string QtWindow::text(int id) const {
    if (auto* label = as<QLabel>(id)) return stdText(label->text());
    if (auto* lamp = as<LampWidget>(id)) return stdText(lamp->caption());
    if (auto* button = as<QAbstractButton>(id)) return stdText(button->text());
    if (auto* group = as<QGroupBox>(id)) return stdText(group->title());
    if (auto* edit = as<QLineEdit>(id)) return stdText(edit->text());
    if (auto* lines = as<QPlainTextEdit>(id)) return stdText(lines->toPlainText());
    if (auto* combo = as<QComboBox>(id)) return stdText(combo->currentText());
    return {};
}

void QtWindow::setEnabled(int id, bool enabled) {
    if (const Control* control = find(id)) control->outer->setEnabled(enabled);
}

bool QtWindow::isEnabled(int id) const {
    const Control* control = find(id);
    return control && control->outer->isEnabled();
}

void QtWindow::setToolTip(int id, std::string_view text) {
    if (const Control* control = find(id)) control->outer->setToolTip(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string QtWindow::toolTip(int id) const {
    const Control* control = find(id);
    return control ? control->outer->toolTip().toStdString() : std::string();
}

void QtWindow::setVisible(int id, bool visible) {
    if (const Control* control = find(id)) control->outer->setVisible(visible);
}

void QtWindow::setSliderRange(int id, int minimum, int maximum) {
    if (auto* slider = as<QSlider>(id)) {
        QSignalBlocker quiet(slider);
        slider->setRange(minimum, maximum);
    }
}

void QtWindow::setSliderPosition(int id, int position) {
    if (auto* slider = as<QSlider>(id)) {
        QSignalBlocker quiet(slider);
        slider->setValue(position);
        slider->repaint();
    }
}

void QtWindow::setSliderTickFrequency(int id, int frequency) {
    if (auto* slider = as<QSlider>(id)) {
        slider->setTickInterval(frequency);
        slider->setTickPosition(frequency > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
    }
}

int QtWindow::sliderPosition(int id) const {
    auto* slider = as<QSlider>(id);
    return slider ? slider->value() : -1;
}

void QtWindow::setProgressRange(int id, int minimum, int maximum) {
    if (auto* bar = as<BandedProgressBar>(id)) bar->setRange(minimum, maximum);
}

void QtWindow::setProgressPosition(int id, int position) {
    if (auto* bar = as<BandedProgressBar>(id)) bar->setPosition(position);
}

int QtWindow::progressPosition(int id) const {
    auto* bar = as<BandedProgressBar>(id);
    return bar ? bar->position() : -1;
}

void QtWindow::setProgressBackground(int id, ColourRef colour) {
    if (auto* bar = as<BandedProgressBar>(id)) bar->setBackground(colour);
}

void QtWindow::setProgressBarColour(int id, ColourRef colour, int first, int last) {
    if (auto* bar = as<BandedProgressBar>(id)) bar->setBands(colour, first, last);
}

int QtWindow::addListItem(int id, std::string_view text, std::intptr_t data) {
    QVariant value = QVariant::fromValue(static_cast<qlonglong>(data));
    if (auto* list = as<QListWidget>(id)) {
        QSignalBlocker quiet(list);
        auto* item = new QListWidgetItem(qText(text));
        if (data != 0) item->setData(Qt::UserRole, value);  // none reads as 0 (a console's lines carry none)
        keepWidestLine(*list, lineWidths_[id], *item);
        list->addItem(item);
        return list->count() - 1;
    }
    if (auto* combo = as<QComboBox>(id)) {
        QSignalBlocker quiet(combo);
        int selection = combo->currentIndex();  // adding selects nothing
        combo->addItem(qText(text), value);
        combo->setCurrentIndex(selection);
        return combo->count() - 1;
    }
    return -1;
}

void QtWindow::clearList(int id) {
    if (auto* list = as<QListWidget>(id)) {
        QSignalBlocker quiet(list);
        list->clear();
        list->viewport()->repaint();  // at once: a wait may follow on this thread
    } else if (auto* combo = as<QComboBox>(id)) {
        QSignalBlocker quiet(combo);
        combo->clear();
        combo->repaint();
    }
}

// In one step: the list then lays itself out once, not once per line.
void QtWindow::removeListItems(int id, int first, int count) {
    auto* list = as<QListWidget>(id);
    if (!list || first < 0 || first >= list->count() || count <= 0) return;
    const int removed = std::min(count, list->count() - first);
    QSignalBlocker quiet(list);
    const int selected = selectedRow(*list);
    list->model()->removeRows(first, removed);
    if (selected >= first && selected < first + removed) list->clearSelection();  // a list box then selects nothing
}

int QtWindow::listCount(int id) const {
    if (auto* list = as<QListWidget>(id)) return list->count();
    if (auto* combo = as<QComboBox>(id)) return combo->count();
    return -1;
}

int QtWindow::listSelection(int id) const {
    if (auto* list = as<QListWidget>(id)) return selectedRow(*list);
    if (auto* combo = as<QComboBox>(id)) return combo->currentIndex();
    return -1;
}

void QtWindow::setListSelection(int id, int index) {
    if (auto* list = as<QListWidget>(id)) {
        QSignalBlocker quiet(list);
        // Qt scrolls to a new current row at once, which lays the whole
        // list out; the scroll waits for the event loop instead.
        const bool autoScroll = list->hasAutoScroll();
        list->setAutoScroll(false);
        list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
        list->setAutoScroll(autoScroll);
        if (list->currentItem()) scrollToCurrentSoon(list);
        else list->clearSelection();
    } else if (auto* combo = as<QComboBox>(id)) {
        QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

std::string QtWindow::listItemText(int id, int index) const {
    if (auto* list = as<QListWidget>(id)) {
        QListWidgetItem* item = list->item(index);
        return item ? stdText(item->text()) : std::string();
    }
    if (auto* combo = as<QComboBox>(id)) {
        return index >= 0 && index < combo->count() ? stdText(combo->itemText(index)) : std::string();
    }
    // A tab bar's entries are its tabs' captions, as in the other list kinds.
    if (auto* tabs = as<QTabBar>(id)) {
        return index >= 0 && index < tabs->count() ? stdText(tabs->tabText(index)) : std::string();
    }
    return {};
}

std::intptr_t QtWindow::listItemData(int id, int index) const {
    if (auto* list = as<QListWidget>(id)) {
        QListWidgetItem* item = list->item(index);
        return item ? static_cast<std::intptr_t>(item->data(Qt::UserRole).toLongLong()) : -1;
    }
    if (auto* combo = as<QComboBox>(id)) {
        if (index < 0 || index >= combo->count()) return -1;
        return static_cast<std::intptr_t>(combo->itemData(index).toLongLong());
    }
    return -1;
}

void QtWindow::setChecked(int id, bool checked) {
    auto* button = as<QAbstractButton>(id);
    if (!button || !button->isCheckable()) return;
    QButtonGroup* group = button->group();
    // An exclusive group refuses to clear its checked button; clearing is allowed here.
    if (group && !checked) group->setExclusive(false);
    button->setChecked(checked);
    if (group && !checked) group->setExclusive(true);
    button->repaint();
}

bool QtWindow::isChecked(int id) const {
    auto* button = as<QAbstractButton>(id);
    return button && button->isChecked();
}

void QtWindow::checkRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) {
        if (id != checkId) setChecked(id, false);
    }
    setChecked(checkId, true);
}

int QtWindow::checkedRadioButton(int firstId, int lastId) const {
    for (int id = firstId; id <= lastId; ++id) {
        if (isChecked(id)) return id;
    }
    return 0;
}

int QtWindow::addTab(int id, std::string_view caption) {
    auto* tabs = as<QTabBar>(id);
    if (!tabs) return -1;
    QSignalBlocker quiet(tabs);
    return tabs->addTab(qText(caption));
}

void QtWindow::insertTab(int id, int index, std::string_view caption) {
    if (auto* tabs = as<QTabBar>(id)) {
        QSignalBlocker quiet(tabs);
        tabs->insertTab(index, qText(caption));
    }
}

void QtWindow::removeTab(int id, int index) {
    if (auto* tabs = as<QTabBar>(id)) {
        QSignalBlocker quiet(tabs);
        tabs->removeTab(index);
    }
}

int QtWindow::tabCount(int id) const {
    auto* tabs = as<QTabBar>(id);
    return tabs ? tabs->count() : -1;
}

int QtWindow::currentTab(int id) const {
    auto* tabs = as<QTabBar>(id);
    return tabs ? tabs->currentIndex() : -1;
}

void QtWindow::setCurrentTab(int id, int index) {
    if (auto* tabs = as<QTabBar>(id)) {
        QSignalBlocker quiet(tabs);
        if (index >= 0 && index < tabs->count()) tabs->setCurrentIndex(index);
    }
}

void QtWindow::setNotificationHandler(NotificationHandler handler) { handler_ = std::move(handler); }

void QtWindow::setTabData(int id, int index, std::intptr_t data) {
    if (auto* tabs = as<QTabBar>(id); tabs && index >= 0 && index < tabs->count()) {
        tabs->setTabData(index, QVariant::fromValue(static_cast<qlonglong>(data)));
    }
}

std::intptr_t QtWindow::tabData(int id, int index) const {
    auto* tabs = as<QTabBar>(id);
    if (!tabs || index < 0 || index >= tabs->count()) return -1;
    const QVariant data = tabs->tabData(index);
    return data.isValid() ? static_cast<std::intptr_t>(data.toLongLong()) : 0;
}

}  // namespace axo::gui
