// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms_platform.h"

#include "pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStylePainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace quiz::ui {

// ---- colours and fonts ------------------------------------------------------------------

QColor roleColor(ColorRole role) {
    switch (role) {
    case ColorRole::WindowBackground:
        return {255, 255, 255};
    case ColorRole::WindowText:
    case ColorRole::ButtonText:
    case ColorRole::TitleBarText:
        return {0, 0, 0};
    case ColorRole::ActiveBorder:
        return {212, 208, 200};
    case ColorRole::InactiveBorder:
        return {226, 224, 236};
    case ColorRole::ScrollBar:
        return {200, 200, 200};
    }
    return {0, 0, 0};
}

int pointsToPixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString mappedFamily(std::string_view family) {
    static std::map<std::string, QString, std::less<>> cache;
    if (auto it = cache.find(family); it != cache.end())
        return it->second;

    // Liberation Sans is metric-compatible with Arial; the old bitmap dialog face has no
    // scalable Linux twin, and Liberation Sans is the closest in width.
    QString wanted = qs(family);
    if (family == "Arial" || family == "MS Sans Serif")
        wanted = QStringLiteral("Liberation Sans");

    auto hasCyrillic = [](const QString &f) {
        return QFontDatabase::writingSystems(f).contains(QFontDatabase::Cyrillic);
    };
    QString chosen = wanted;
    if (!hasCyrillic(chosen)) {
        chosen = QStringLiteral("DejaVu Sans");
        if (!hasCyrillic(chosen))
            chosen = wanted; // nothing better installed: let fontconfig pick
    }
    cache.emplace(std::string(family), chosen);
    return chosen;
}

QFont designFont(std::string_view family, double points, bool bold) {
    QFont font(mappedFamily(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pointsToPixels(points));
    font.setBold(bold);
    return font;
}

QFont dialogFont() {
    return designFont("MS Sans Serif", 8.25);
}

QFont buttonFont() {
    return designFont("MS Sans Serif", 9.75);
}

namespace {
bool g_ending = false;
std::function<void()> g_programEnd;
} // namespace

void setProgramEnd(std::function<void()> end) {
    g_programEnd = std::move(end);
}

void declineDesktopSettings() {
    // Without this Qt loads the desktop's platform theme (GTK 3 and some 35 libraries on a
    // GNOME or Xfce session), whose palette follows a dark theme, and the start takes twice as
    // long. An empty or "generic" QT_QPA_PLATFORMTHEME does not stop it.
    QGuiApplication::setDesktopSettingsAware(false);
    qputenv("QT_IM_MODULE", "none");
}

QPalette programPalette() {
    struct Entry {
        QPalette::ColorRole role;
        QColor normal;   // active and inactive
        QColor disabled; // not used by the windows, kept consistent
    };
    // A light grey button face on white, black text.
    static const Entry kEntries[] = {
        {QPalette::WindowText, {0, 0, 0}, {190, 190, 190}},
        {QPalette::Button, {239, 239, 239}, {239, 239, 239}},
        {QPalette::Light, {255, 255, 255}, {255, 255, 255}},
        {QPalette::Midlight, {202, 202, 202}, {202, 202, 202}},
        {QPalette::Dark, {159, 159, 159}, {190, 190, 190}},
        {QPalette::Mid, {184, 184, 184}, {184, 184, 184}},
        {QPalette::Text, {0, 0, 0}, {190, 190, 190}},
        {QPalette::BrightText, {255, 255, 255}, {255, 255, 255}},
        {QPalette::ButtonText, {0, 0, 0}, {190, 190, 190}},
        {QPalette::Base, {255, 255, 255}, {239, 239, 239}},
        {QPalette::Window, {239, 239, 239}, {239, 239, 239}},
        {QPalette::Shadow, {118, 118, 118}, {177, 177, 177}},
        {QPalette::Highlight, {48, 140, 198}, {145, 145, 145}},
        {QPalette::HighlightedText, {255, 255, 255}, {255, 255, 255}},
        {QPalette::Link, {0, 0, 255}, {0, 0, 255}},
        {QPalette::LinkVisited, {255, 0, 255}, {255, 0, 255}},
        {QPalette::AlternateBase, {247, 247, 247}, {247, 247, 247}},
        {QPalette::ToolTipBase, {255, 255, 220}, {255, 255, 220}},
        {QPalette::ToolTipText, {0, 0, 0}, {0, 0, 0}},
        {QPalette::PlaceholderText, {0, 0, 0, 128}, {0, 0, 0, 128}},
    };
    QPalette palette;
    for (const Entry &e : kEntries) {
        palette.setColor(QPalette::Active, e.role, e.normal);
        palette.setColor(QPalette::Inactive, e.role, e.normal);
        palette.setColor(QPalette::Disabled, e.role, e.disabled);
    }
    palette.setColor(QPalette::ButtonText, roleColor(ColorRole::ButtonText));
    palette.setColor(QPalette::WindowText, roleColor(ColorRole::WindowText));
    return palette;
}

QColor controlBorder() {
    // 8.1:1 on white, 4.4:1 on the results window's grey, 5.0:1 on the welcome window's blue.
    return {80, 80, 80};
}

void initPlatform(QApplication &app) {
    // One look on every desktop: the layout is drawn for a light theme.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setPalette(programPalette());
    QApplication::setFont(dialogFont());
    // Closing and ending are the forms' business, not "last window closed".
    app.setQuitOnLastWindowClosed(false);
}

void endProgram() {
    if (g_ending)
        return;
    g_ending = true;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (qobject_cast<Form *>(w))
            w->close();
    g_ending = false;
    if (g_programEnd)
        g_programEnd();
    else
        QCoreApplication::exit(0);
}

// ---- painted controls --------------------------------------------------------------------

Item::Item(Form &form, QString name)
    : form_(form)
    , name_(std::move(name)) {}

void Item::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    form_.update(bounds());
    emit form_.itemShownOrHidden(*this);
}

void Item::changed(const QRect &before) {
    form_.update(before.united(bounds()));
}

Label::Label(Form &form, LabelDesign design)
    : Item(form, design.name)
    , d_(std::move(design)) {
    setCaption(d_.caption);
}

void Label::setCaption(const QString &caption) {
    d_.caption = caption;
    changed(d_.rect);
    emit form().captionChanged(*this);
}

QRect Label::bounds() const {
    return d_.rect;
}

void Label::paint(QPainter &p) const {
    if (d_.back)
        p.fillRect(d_.rect, *d_.back);
    if (d_.caption.isEmpty())
        return;
    p.setFont(d_.font);
    p.setPen(d_.textColor);
    int flags = static_cast<int>(d_.alignment);
    if (!(d_.alignment & Qt::AlignVertical_Mask))
        flags |= Qt::AlignTop;
    if (d_.wordWrap)
        flags |= Qt::TextWordWrap;
    p.drawText(d_.rect, flags, d_.caption);
}

Line::Line(Form &form, LineDesign design)
    : Item(form, design.name)
    , d_(std::move(design)) {}

QRect Line::bounds() const {
    return QRect(d_.from, d_.to).normalized().adjusted(-d_.width, -d_.width, d_.width, d_.width);
}

void Line::paint(QPainter &p) const {
    if (d_.from.x() == d_.to.x() || d_.from.y() == d_.to.y()) {
        // `width` pixels across, centred on the line, and along it from one end to the other,
        // both ends included, so two lines meeting at a corner close it. As a rectangle they
        // scale exactly; a scaled pen lands half a pixel up and to the left.
        const int across = d_.width / 2;
        const int left = std::min(d_.from.x(), d_.to.x());
        const int top = std::min(d_.from.y(), d_.to.y());
        if (d_.from.x() == d_.to.x())
            p.fillRect(left - across, top, d_.width, std::abs(d_.to.y() - d_.from.y()) + 1,
                       d_.color);
        else
            p.fillRect(left, top - across, std::abs(d_.to.x() - d_.from.x()) + 1, d_.width,
                       d_.color);
        return;
    }
    p.setPen(QPen(d_.color, d_.width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(d_.from, d_.to);
}

Shape::Shape(Form &form, QString name, QRect rect)
    : Item(form, std::move(name))
    , rect_(rect) {}

void Shape::setHeight(int pixels) {
    const QRect before = rect_;
    rect_.setHeight(pixels);
    changed(before);
}

void Shape::paint(QPainter &p) const {
    // fillRect, not drawRect: a pen would invert the top and left border twice.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(rect_, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

PictureBox::PictureBox(Form &form, QString name, QRect rect, Source picture)
    : Item(form, std::move(name))
    , rect_(rect)
    , picture_(std::move(picture)) {}

void PictureBox::paint(QPainter &p) const {
    // As many pixels as the device has: 2 x 2 per pixel of the layout on a 200 % screen.
    const qreal m11 = p.deviceTransform().m11();
    p.drawImage(rect_.topLeft(), picture_(m11 >= 1.0 ? m11 : 1.0));
}

// ---- widget controls ----------------------------------------------------------------------

namespace {
// Keys that work the window from the keyboard, and so turn its focus cues on.
bool cueKey(const QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    switch (static_cast<const QKeyEvent *>(event)->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

// Above zero while a control handles one of those keys: a window it shows starts with cues.
int g_cueKeyDepth = 0;

// X sends a held key as release and press pairs that share one time stamp. Qt marks most of
// them as repeats, but not a pair whose press it has not read yet when it reads the release:
// that release clicks, and its press lands on the control that has the focus next, the first
// answer of a new question. No hand presses a key on another control in the millisecond it let
// go of it, so such a press is the key still held, and is dropped with the repeats after it.
bool heldSpace(const QWidget &control, const QEvent *event) {
    static quint64 lastRelease = 0;
    static const QWidget *releasedOn = nullptr;
    static bool held = false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->key() != Qt::Key_Space)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        if (key->isAutoRepeat())
            return held;
        const bool wasHeld = held;
        held = false;
        lastRelease = key->timestamp();
        releasedOn = &control;
        return wasHeld;
    }
    if (!key->isAutoRepeat())
        held = key->timestamp() != 0 && key->timestamp() == lastRelease && releasedOn != &control;
    return held;
}

// Takes the event when it is a held Space, so the control never sees it.
bool swallowHeldSpace(const QWidget &control, QEvent *event) {
    if (!heldSpace(control, event))
        return false;
    event->accept();
    return true;
}

// Marks the control's window as worked by keys for as long as the event is handled.
class CueKeyScope {
public:
    CueKeyScope(QWidget &control, const QEvent *event)
        : active_(cueKey(event)) {
        if (!active_)
            return;
        ++g_cueKeyDepth;
        if (auto *form = qobject_cast<Form *>(control.window()))
            form->showCues();
    }
    CueKeyScope(const CueKeyScope &) = delete;
    CueKeyScope &operator=(const CueKeyScope &) = delete;
    ~CueKeyScope() {
        if (active_)
            --g_cueKeyDepth;
    }

private:
    bool active_;
};

bool cuesShown(const QWidget &w) {
    const auto *form = qobject_cast<const Form *>(w.window());
    return form && form->cuesShown();
}

// The style's own focus marks (Fusion's pale box and blue outline) are left out: with cues
// hidden a focused control looks exactly like an unfocused one, and with cues shown it carries
// one mark, a dotted frame in the text colour inside the control.
void leaveOutStyleFocus(QStyleOption &option) {
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
}

// The answer circle: a ring in the boundary colour and, when chosen, a solid black disc
// half its width, so chosen and not chosen differ at a glance. The style's own is a pale
// ring with a small grey dot.
void drawAnswerCircle(QPainter &p, QRect box, bool chosen, bool pressed) {
    const QRectF ring = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5); // on whole pixels
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(controlBorder(), 1.0));
    p.setBrush(pressed ? QColor(220, 220, 220) : roleColor(ColorRole::WindowBackground));
    p.drawEllipse(ring);
    if (chosen) {
        p.setPen(Qt::NoPen);
        p.setBrush(roleColor(ColorRole::WindowText));
        const qreal r = ring.width() / 4.0;
        p.drawEllipse(ring.center(), r, r);
    }
    p.restore();
}

void drawFocusFrame(QPainter &p, const QWidget &w, QRect frame) {
    if (!w.hasFocus() || !cuesShown(w))
        return;
    // Dots of whole device pixels: a one-pixel dash pattern at a fractional scale blurs into
    // a solid line.
    const qreal dpr = w.devicePixelRatioF();
    const int dot = std::max(1, qRound(dpr));
    const QRect device(qRound(frame.x() * dpr), qRound(frame.y() * dpr),
                       qRound(frame.width() * dpr), qRound(frame.height() * dpr));
    p.save();
    p.resetTransform();
    p.scale(1 / dpr, 1 / dpr);
    QPen pen(w.palette().color(QPalette::WindowText), dot);
    pen.setCapStyle(Qt::FlatCap); // square caps would close the gaps of a wide pen
    pen.setDashPattern({1.0, 1.0});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    const qreal half = dot / 2.0;
    p.drawRect(QRectF(device).adjusted(half, half, -half, -half));
    p.restore();
}
} // namespace

PushButton::PushButton(Form &form, const QString &name, QRect rect, const QString &caption,
                       const QFont &font)
    : QPushButton(caption, &form) {
    setObjectName(name);
    setGeometry(rect);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    // Fusion draws a button's frame in the window colour darkened to 100/140 of its value;
    // left as it is, that frame is a pale grey that fades on a projector.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, controlBorder().lighter(140));
    setPalette(pal);
}

bool PushButton::event(QEvent *event) {
    const CueKeyScope scope(*this, event);
    return swallowHeldSpace(*this, event) || QPushButton::event(event);
}

void PushButton::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PushButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    leaveOutStyleFocus(option);
    p.drawControl(QStyle::CE_PushButton, option);
    drawFocusFrame(p, *this, rect().adjusted(3, 3, -3, -3));
}

AnswerButton::AnswerButton(Form &form, const QString &name, QRect rect, const QFont &font)
    : QRadioButton(&form) {
    setObjectName(name);
    setGeometry(rect);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    // Opaque over the whole rectangle: the inverted panel lies beneath.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, roleColor(ColorRole::WindowBackground));
    pal.setColor(QPalette::WindowText, roleColor(ColorRole::WindowText));
    setPalette(pal);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

bool AnswerButton::event(QEvent *event) {
    const CueKeyScope scope(*this, event);
    return swallowHeldSpace(*this, event) || QRadioButton::event(event);
}

void AnswerButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    leaveOutStyleFocus(option);
    // The caption as the style lays it out; the circle drawn here (see drawAnswerCircle).
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    p.drawControl(QStyle::CE_RadioButtonLabel, label);
    drawAnswerCircle(p, style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this),
                     isChecked(), isDown());
    // Around the caption and the rest of the row, clear of the round indicator.
    drawFocusFrame(p, *this, rect().adjusted(std::max(0, label.rect.left() - 3), 1, -1, -1));
}

bool AnswerButton::hitButton(const QPoint &pos) const {
    return rect().contains(pos);
}

void AnswerButton::focusInEvent(QFocusEvent *event) {
    QRadioButton::focusInEvent(event);
    if (QButtonGroup *g = group())
        for (QAbstractButton *b : g->buttons())
            b->setFocusPolicy(Qt::StrongFocus);
}

void AnswerButton::keyPressEvent(QKeyEvent *event) {
    // Qt's own arrow handling checks the next button whenever the focused one is checked, so
    // a student reading on through the answers would move their choice along without meaning
    // to. Here only Space and a click choose.
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    QButtonGroup *g = group();
    if (!g || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        event->ignore();
        return;
    }
    // The nearest shown answer in index order, which is also top to bottom; no wrapping.
    QAbstractButton *next = nullptr;
    const int here = g->id(this);
    for (QAbstractButton *b : g->buttons()) {
        const int id = g->id(b);
        if (b->isHidden() || !b->isEnabled() || (id - here) * step <= 0)
            continue;
        if (!next || (id - g->id(next)) * step < 0)
            next = b;
    }
    if (next)
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    event->accept();
}

AnswerGroup::AnswerGroup(Form &form, QString name)
    : form_(form)
    , name_(std::move(name))
    , group_(new QButtonGroup(&form)) {
    group_->setExclusive(true);
}

AnswerButton &AnswerGroup::add(int index, QRect rect, const QFont &font) {
    auto *b = new AnswerButton(form_, QStringLiteral("%1(%2)").arg(name_).arg(index), rect, font);
    group_->addButton(b, index);
    const auto i = static_cast<std::size_t>(index);
    if (buttons_.size() <= i)
        buttons_.resize(i + 1, nullptr);
    buttons_[i] = b;
    return *b;
}

AnswerButton &AnswerGroup::button(int index) const {
    return *buttons_.at(static_cast<std::size_t>(index));
}

void AnswerGroup::setCaption(int index, const QString &caption) {
    button(index).setText(caption);
}

void AnswerGroup::setVisible(int index, bool visible) {
    button(index).setVisible(visible);
}

void AnswerGroup::clearSelected(int index) {
    AnswerButton &b = button(index);
    if (!b.isChecked())
        return;
    // An exclusive group ignores unchecking its checked button.
    group_->setExclusive(false);
    b.setChecked(false);
    group_->setExclusive(true);
}

bool AnswerGroup::isSelected(int index) const {
    return button(index).isChecked();
}

// ---- windows ------------------------------------------------------------------------------

namespace {
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
} // namespace

Form::Form(const FormDesign &design)
    : QWidget(nullptr, kWindowFlags)
    , background_(design.background) {
    setObjectName(design.name);
    setWindowTitle(design.caption);
    setWindowIcon(quiz::ui::windowIcon()); // unqualified, it is QWidget's own getter
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent covers every pixel
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background_);
    setPalette(pal);
    // A resizable window grows but never shrinks below its design: a smaller one would cut
    // off controls (the advance button under a tiled test window).
    if (design.resizable) {
        setMinimumSize(design.clientSize);
        resize(design.clientSize);
    } else {
        setFixedSize(design.clientSize);
    }
}

Form::~Form() {
    // Helpers attached to the form (the accessible tree) may refer to its items: they go
    // before the items do.
    const QObjectList attached = children();
    for (QObject *child : attached)
        if (!child->isWidgetType())
            delete child;
}

void Form::showForm() {
    if (!placed_) {
        placed_ = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // Client area centred; QRect::center() would be a pixel off. A window larger than
            // a scaled screen keeps its top left on it, where the question and the advance
            // button are, rather than losing them off the left edge.
            const QRect g = screen->geometry();
            setGeometry(std::max(g.x(), g.x() + (g.width() - width()) / 2),
                        std::max(g.y(), g.y() + (g.height() - height()) / 2), width(), height());
        }
        // On a scaled screen Qt 6.4 writes a base size of -1 (or -2) into the size hints of a
        // window placed before its first show, and fluxbox then makes it 65535 pixels square.
        winId();
        if (QWindow *handle = windowHandle())
            handle->setBaseSize(QSize(0, 0));
    }
    if (g_cueKeyDepth > 0)
        showCues();
    show();
    // Without a window manager nothing else gives the window the keyboard.
    activateWindow();
    focusFirst();
}

void Form::focusFirst() {
    auto takes = [](const QWidget *w) {
        return !w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    const auto inOrder = std::find_if(tabOrder_.begin(), tabOrder_.end(), takes);
    QWidget *first = inOrder != tabOrder_.end() ? *inOrder : nullptr;
    // No order given: the first control of Qt's focus chain.
    for (QWidget *w = nextInFocusChain(); !first && w != this; w = w->nextInFocusChain())
        if (w->window() == this && takes(w))
            first = w;
    if (first)
        first->setFocus(Qt::TabFocusReason);
}

void Form::showCues() {
    if (cuesShown_)
        return;
    cuesShown_ = true;
    if (QWidget *focused = focusWidget())
        focused->update();
}

void Form::hideForm() {
    hide();
}

Label &Form::addLabel(LabelDesign design) {
    return adopt<Label>(std::move(design));
}

Line &Form::addLine(LineDesign design) {
    return adopt<Line>(std::move(design));
}

Line &Form::addLine(QStringView name, QPoint from, QPoint to) {
    return addLine({.name = name.toString(), .from = from, .to = to});
}

Label &Form::addCell(QStringView name, QRect rect, const QString &caption, QColor back) {
    return addLabel({.name = name.toString(),
                     .rect = rect,
                     .caption = caption,
                     .back = back,
                     .alignment = Qt::AlignHCenter});
}

Shape &Form::addShape(const QString &name, QRect rect) {
    return adopt<Shape>(name, rect);
}

PictureBox &Form::addPicture(const QString &name, QRect rect, PictureBox::Source picture) {
    return adopt<PictureBox>(name, rect, std::move(picture));
}

void Form::setFocusOrder(std::initializer_list<QWidget *> order) {
    tabOrder_.assign(order.begin(), order.end());
    QWidget *previous = nullptr;
    for (QWidget *w : order) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void Form::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    const QRect area = event->rect();
    p.fillRect(area, background_);
    // Last listed lies at the back, so it is painted first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Item &item = **it;
        if (item.isVisible() && item.bounds().intersects(area))
            item.paint(p);
    }
}

void Form::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const QSize allowed = size().expandedTo(minimumSize()).boundedTo(maximumSize());
    if (size() != allowed)
        resize(allowed);
}

void Form::closeEvent(QCloseEvent *event) {
    event->accept();
    // A window closed through its frame ends the program: nothing may be left running
    // with no window on screen.
    if (!g_ending)
        endProgram();
}

} // namespace quiz::ui
