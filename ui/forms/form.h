// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A window of the forms layer: laid out in exact pixels, painting its painted controls in
// their design's stacking order, with its widget controls above them.

#include "forms/forms_theme.h"
#include "forms/painted_items.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;

namespace quiz::ui {

struct FormDesign {
    QString name;
    QString caption;
    QSize clientSize;
    QColor background = roleColor(ColorRole::WindowBackground);
    bool resizable = false;
    // Whether the first control of the tab order takes the focus when the window comes on
    // screen; if not, the window itself holds the keyboard until Tab reaches a control.
    bool focusFirstOnShow = true;
};

class WindowFit;

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const FormDesign &design);
    ~Form() override;

    // Show modeless; fitted to its screen and centred on it the first time, and again when
    // the screen changed meanwhile.
    void showForm();
    void hideForm();

    // Painted controls, in their design's listing order: the first added lies in front.
    Label &addLabel(LabelDesign design);
    Line &addLine(LineDesign design);
    // A rule of the design's tables and frames: one pixel wide, in the window-text colour.
    Line &addLine(QStringView name, QPoint from, QPoint to);
    // A table cell: dialog-font text in the button-text colour, centred on a filled back.
    Label &addCell(QStringView name, QRect rect, const QString &caption, QColor back);
    Shape &addShape(const QString &name, QRect rect);
    PictureBox &addPicture(const QString &name, QRect rect, PictureBox::Source picture);

    [[nodiscard]] const std::vector<std::unique_ptr<Item>> &items() const { return items_; }

    // Keyboard focus order, and the control focusFirst picks; widgets that take no focus are
    // left out.
    void setFocusOrder(std::initializer_list<QWidget *> order);
    // Gives the focus to the first shown control of the tab order (showForm does).
    void focusFirst();
    // The button Return or Enter on a chosen answer presses, as a dialog's default button.
    void setDefaultButton(QAbstractButton *button) { defaultButton_ = button; }
    [[nodiscard]] QAbstractButton *defaultButton() const { return defaultButton_; }

    // The focused control's cue is drawn only once the keyboard has been used in the window
    // (Tab, an arrow, Space or Return), and from then on for good. A mouse user sees none, so
    // the first answer, which has the focus, does not look chosen or hinted. A window shown
    // while such a key is being handled starts with its cues drawn.
    [[nodiscard]] bool cuesShown() const { return cuesShown_; }
    void showCues();

    [[nodiscard]] QColor background() const { return background_; }
    // What lies behind a label's text: its own back, or the window's background inverted by
    // every inverting shape behind it that covers it.
    [[nodiscard]] QColor groundOf(const Item &item, std::optional<QColor> back) const;

    // The window's own pixels per design pixel: 1 wherever the design fits the screen at the
    // user's scale, less where it does not. Everything the window shows is drawn through it.
    [[nodiscard]] double scale() const { return scale_; }
    // A rectangle of the design in the window's own pixels.
    [[nodiscard]] QRect toWindow(const QRect &design) const;
    // Repaints what a rectangle of the design covers.
    void updateDesign(const QRect &design);
    // Puts a widget control at its design rectangle, at the window's scale now and later.
    void placeControl(QWidget &control, const QRect &design);
    // The design size of a control placed so; its own size where none was given.
    [[nodiscard]] QSize designSize(const QWidget &control) const;

    // Load event: raised once, when the window is created, before it first comes on screen.
    virtual void load() {}

signals:
    // For observers of the painted controls, such as the accessible tree.
    void captionChanged(const quiz::ui::Label &label);
    void itemShownOrHidden(const quiz::ui::Item &item);

protected:
    bool event(QEvent *event) override; // notes keyboard use while the window itself has it
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A window of one fixed size is never maximised: Qt 6.4's own Wayland frame offers the
    // button whatever the window's flags, and fluxbox maximises on Alt+F10. The window then
    // asks back to its normal state, where the compositor or window manager had it.
    void changeEvent(QEvent *event) override;
    // Watches the window's handle for the compositor's answer to that request.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Some window managers pass on a request to shrink a window below its minimum size
    // (fluxbox, icewm) or maximise a fixed-size one (fluxbox); the window then asks to be put
    // back within its limits.
    void resizeEvent(QResizeEvent *event) override;

private:
    // Keeps a new painted control behind those added before it.
    template <typename T, typename... Args>
    T &adopt(Args &&...args) {
        auto item = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T &ref = *item;
        items_.push_back(std::move(item));
        return ref;
    }

    void rescale(double scale);

    std::vector<std::unique_ptr<Item>> items_;
    std::vector<QWidget *> tabOrder_;
    QAbstractButton *defaultButton_ = nullptr;          // owned as a child
    std::vector<std::pair<QWidget *, QRect>> controls_; // with their design rectangles
    QColor background_;
    QSize design_;
    bool resizable_;
    bool focusFirstOnShow_;
    double scale_ = 1.0;
    WindowFit *fit_; // owned as a child
    bool placed_ = false;
    bool cuesShown_ = false;
};

// A window that exists at most once and is created on first use; creating it raises its
// load event before it can come on screen.
template <typename F>
class FormSlot {
public:
    explicit FormSlot(std::function<std::unique_ptr<F>()> make)
        : make_(std::move(make)) {}

    F &operator()() {
        if (!form_) {
            form_ = make_();
            form_->load();
        }
        return *form_;
    }
    [[nodiscard]] bool exists() const { return form_ != nullptr; }
    [[nodiscard]] F *peek() const { return form_.get(); }

private:
    std::function<std::unique_ptr<F>()> make_;
    std::unique_ptr<F> form_;
};

} // namespace quiz::ui
