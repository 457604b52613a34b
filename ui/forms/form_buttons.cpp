// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/form_buttons.h"

#include "forms/form.h"
#include "forms/form_keys.h"
#include "forms/forms_theme.h"
#include "forms/key_state.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>

namespace quiz::ui {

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

// Keys that press the button they are on.
bool pressKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// X sends a held key as release and press pairs that share one time stamp. Qt marks most of
// them as repeats, but not a pair whose press it has not read yet when it reads the release:
// where the X server cannot be asked whether the key is still down, that release acts, and
// its press lands on the control that has the focus next, the first answer of a new question
// or the results' Exit. No hand presses a key again in the millisecond it let go of it, so
// such a press is the key still held, and is dropped with the repeats and the release after
// it, on whichever control they land.
bool heldKey(const QEvent *event) {
    static quint64 lastRelease = 0;
    static int lastKey = 0;
    static bool held = false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (!pressKey(key->key()))
        return false;
    const bool same = key->key() == lastKey;
    if (event->type() == QEvent::KeyRelease) {
        if (key->isAutoRepeat())
            return held && same;
        const bool wasHeld = held && same;
        held = false;
        lastRelease = key->timestamp();
        lastKey = key->key();
        return wasHeld;
    }
    if (!key->isAutoRepeat())
        held = same && key->timestamp() != 0 && key->timestamp() == lastRelease;
    return held && same;
}

// The time stamp of the input event a control is handling now (X server time on X), 0 when
// none: a button pressed by a screen reader's action or by the program itself has none.
quint64 g_inputTime = 0;

class InputTimeScope {
public:
    explicit InputTimeScope(const QEvent *event)
        : saved_(g_inputTime) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            g_inputTime = static_cast<const QInputEvent *>(event)->timestamp();
            break;
        default:
            break;
        }
    }
    InputTimeScope(const InputTimeScope &) = delete;
    InputTimeScope &operator=(const InputTimeScope &) = delete;
    ~InputTimeScope() { g_inputTime = saved_; }

private:
    quint64 saved_;
};

// When a button last acted on a click or key, by that input's time stamp; 0 for never.
quint64 g_actedAt = 0;

// A double click, or a key pressed twice, is one act: a press within the double-click interval
// of a button's acting is taken for the second half of it and dropped, wherever it lands (the
// advance button again, or the new question's answers), so no question is sent off unseen.
// Qt counts the interval from press to press and a button acts on the release, so the span
// is taken a quarter longer than the interval: 500 ms at Qt's 400.
bool settlingPress(const QEvent *event, bool answer) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        const bool arrow =
            key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
        if (!pressKey(key) && !(answer && arrow))
            return false;
        break;
    }
    default:
        return false;
    }
    const quint64 at = static_cast<const QInputEvent *>(event)->timestamp();
    const auto span =
        static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval() * 5 / 4);
    return g_actedAt != 0 && at >= g_actedAt && at - g_actedAt < span;
}

bool swallowSettlingPress(QEvent *event, bool answer) {
    if (!settlingPress(event, answer))
        return false;
    event->accept();
    return true;
}

// X sends a held key as release and press pairs, and Qt marks a pair's release a repeat only
// when it has read the press by then. A release while the X server still has the key down is
// such a release, whatever Qt says: nothing acts until the key is let go. Acted on, it opened
// a window while the key was still held, and Orca 48, which echoes every repeat and stops
// speech for it, cut that window's reading short.
bool swallowReleaseOfHeldKey(QEvent *event) {
    if (event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (!pressKey(key->key()) || key->isAutoRepeat() || !keyStillDown(key->nativeScanCode()))
        return false;
    event->accept();
    return true;
}

// Takes the event when it is a held key, so the control never sees it.
bool swallowHeldKey(QEvent *event) {
    if (!heldKey(event))
        return false;
    event->accept();
    return true;
}

// Return and Enter, on the main keyboard or the keypad, with no other modifier.
bool returnKey(const QKeyEvent *event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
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

// A control of a window drawn below its design scale is drawn whole at its design size, frame,
// circle and caption alike, and scaled as the painted controls are. Returns the rectangle to
// draw in.
QRect drawnAtDesignSize(QPainter &p, const QWidget &control) {
    const auto *form = qobject_cast<const Form *>(control.window());
    if (!form || form->scale() == 1.0)
        return control.rect();
    p.scale(form->scale(), form->scale());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    return {QPoint(0, 0), form->designSize(control)};
}

void drawFocusFrame(QPainter &p, const QWidget &w, QRect frame) {
    if (!w.hasFocus() || !cuesShown(w))
        return;
    // Dots of whole device pixels: a one-pixel dash pattern at a fractional scale blurs into
    // a solid line. `unit`: device pixels per pixel of `frame`, the window's scale included.
    const qreal dpr = w.devicePixelRatioF();
    const qreal unit = p.deviceTransform().m11();
    // High contrast: a solid frame two pixels wide, plain under a magnifier.
    const int dot = std::max(1, qRound(unit)) * (highContrast() ? 2 : 1);
    const QRect device(qRound(frame.x() * unit), qRound(frame.y() * unit),
                       qRound(frame.width() * unit), qRound(frame.height() * unit));
    p.save();
    p.resetTransform();
    p.scale(1 / dpr, 1 / dpr);
    QPen pen(w.palette().color(QPalette::WindowText), dot);
    pen.setCapStyle(Qt::FlatCap); // square caps would close the gaps of a wide pen
    if (!highContrast())
        pen.setDashPattern({1.0, 1.0});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    const qreal half = dot / 2.0;
    p.drawRect(QRectF(device).adjusted(half, half, -half, -half));
    p.restore();
}
} // namespace

bool cueKeyBeingHandled() {
    return g_cueKeyDepth > 0;
}

bool keyWorksWindow(const QEvent *event) {
    return cueKey(event);
}

PushButton::PushButton(Form &form, const QString &name, QRect rect, const QString &caption,
                       const QFont &font)
    : QPushButton(caption, &form) {
    setObjectName(name);
    form.placeControl(*this, rect);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    // Acting on a click or key (not on a screen reader's action), it starts the span in which
    // a second press is taken for part of the same one.
    connect(this, &QAbstractButton::clicked, this, [] {
        if (g_inputTime != 0)
            g_actedAt = g_inputTime;
    });
    // Fusion draws a button's frame in the window colour darkened to 100/140 of its value;
    // left as it is, that frame is a pale grey that fades on a projector.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, controlBorder().lighter(140));
    setPalette(pal);
}

bool PushButton::event(QEvent *event) {
    const CueKeyScope scope(*this, event);
    const InputTimeScope time(event);
    return swallowReleaseOfHeldKey(event) || swallowHeldKey(event) ||
           swallowSettlingPress(event, false) || QPushButton::event(event);
}

// Return acts on its release, as Space does: a window it opens comes after the key, so a
// screen reader that handles the press (and stops speech for it) then hears the new window.
void PushButton::keyPressEvent(QKeyEvent *event) {
    if (!returnKey(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        setDown(true);
    event->accept();
}

void PushButton::keyReleaseEvent(QKeyEvent *event) {
    if (!returnKey(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || !isDown())
        return;
    setDown(false);
    click();
}

// A press whose release goes elsewhere presses nothing.
void PushButton::focusOutEvent(QFocusEvent *event) {
    setDown(false);
    QPushButton::focusOutEvent(event);
}

void PushButton::hideEvent(QHideEvent *event) {
    setDown(false);
    QPushButton::hideEvent(event);
}

void PushButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = drawnAtDesignSize(p, *this);
    leaveOutStyleFocus(option);
    p.drawControl(QStyle::CE_PushButton, option);
    drawFocusFrame(p, *this, option.rect.adjusted(3, 3, -3, -3));
}

AnswerButton::AnswerButton(Form &form, const QString &name, QRect rect, const QFont &font)
    : QRadioButton(&form) {
    setObjectName(name);
    form.placeControl(*this, rect);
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
    const InputTimeScope time(event);
    return swallowReleaseOfHeldKey(event) || swallowHeldKey(event) ||
           swallowSettlingPress(event, true) || QRadioButton::event(event);
}

void AnswerButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = drawnAtDesignSize(p, *this);
    leaveOutStyleFocus(option);
    // The caption as the style lays it out; the circle drawn here (see drawAnswerCircle).
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    p.drawControl(QStyle::CE_RadioButtonLabel, label);
    drawAnswerCircle(p, style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this),
                     isChecked(), isDown());
    // Around the caption and the rest of the row, clear of the round indicator.
    drawFocusFrame(p, *this, option.rect.adjusted(std::max(0, label.rect.left() - 3), 1, -1, -1));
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
    if (returnKey(event)) {
        event->accept();
        // Enter never sends a question off with no answer chosen. On the chosen one it goes
        // down on the window's default button, which takes the focus and acts on the release:
        // a screen reader then hears the button and, as the focus comes back into the
        // answers from outside them, the new question (between two answers it skips it).
        const auto *form = qobject_cast<const Form *>(window());
        QAbstractButton *advance = form ? form->defaultButton() : nullptr;
        if (event->isAutoRepeat() || !isChecked() || !advance || !advance->isVisible() ||
            !advance->isEnabled())
            return;
        advance->setFocus(Qt::OtherFocusReason);
        advance->setDown(true);
        return;
    }
    // Qt's own arrow handling chooses the next answer only when the focused one is chosen;
    // here an arrow always chooses where it goes, so arrows alone (a switch, a keypad) can
    // answer, and what is chosen is always where the focus is.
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
    if (next) {
        // Chosen before the focus moves, so a screen reader hears the move once, with its
        // new state.
        next->setChecked(true);
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }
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

} // namespace quiz::ui
