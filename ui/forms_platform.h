// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A thin forms layer over Qt Widgets: windows laid out in exact pixels, with labels, lines,
// filled rectangles and picture boxes that the window paints itself in its design's stacking
// order, and push buttons and answer buttons as real widgets above them.

#include <QAccessible>
#include <QButtonGroup>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QApplication;

namespace quiz::ui {

// ---- colours and fonts ------------------------------------------------------------------

// Desktop colour roles. The designs are drawn for a light desktop, so these are fixed rather
// than taken from the current theme.
enum class ColorRole {
    WindowBackground,
    WindowText,
    ButtonText,
    TitleBarText,
    ActiveBorder,
    InactiveBorder,
    ScrollBar,
};
QColor roleColor(ColorRole role);

// Text on the dark and inverted grounds of the designs.
inline constexpr QColor kWhiteText{255, 255, 255};

// Points to pixels at 96 dpi, whatever the screen says.
int pointsToPixels(double points);

// A design font ("Arial", "MS Sans Serif") mapped to an installed face that has Cyrillic.
QFont designFont(std::string_view family, double points, bool bold = false);

// The desktop's default dialog font: "MS Sans Serif" 8.25 pt.
QFont dialogFont();

// The font of the windows' push and answer buttons: "MS Sans Serif" 9.75 pt.
QFont buttonFont();

// The face a design family maps to on this machine.
QString mappedFamily(std::string_view family);

// Turns away what the desktop would lend the program: its theme plugin (colours, fonts, icons
// of GTK or KDE) and its input method (there is no text input). Call before QApplication.
void declineDesktopSettings();

// The program's own light palette, the same on every desktop.
QPalette programPalette();

// The colour of every control's boundary: the answer circle and the push button's frame,
// at least 3:1 against each window's background.
QColor controlBorder();

// Style, palette and quit behaviour for the whole program. Call once after QApplication.
void initPlatform(QApplication &app);

// Closes every window, shown or hidden, and ends the program with status 0.
void endProgram();

// What endProgram does once every window is closed: QCoreApplication::exit(0) unless
// replaced. A driver that plays many whole runs in one process replaces it to see each run
// end; an empty function puts the default back.
void setProgramEnd(std::function<void()> end);

QString qs(std::string_view utf8);

class Form;

// ---- painted controls --------------------------------------------------------------------

class Item {
public:
    Item(Form &form, QString name);
    virtual ~Item() = default;
    Item(const Item &) = delete;
    Item &operator=(const Item &) = delete;

    [[nodiscard]] const QString &name() const { return name_; }
    [[nodiscard]] bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    [[nodiscard]] virtual QRect bounds() const = 0;
    virtual void paint(QPainter &p) const = 0;
    // What the item is to assistive technology; NoRole: nothing to read (lines, shapes).
    [[nodiscard]] virtual QAccessible::Role accessibleRole() const { return QAccessible::NoRole; }
    // The text it shows, if any.
    [[nodiscard]] virtual QString shownText() const { return {}; }

protected:
    // Repaints what the item covered before a change and what it covers now.
    void changed(const QRect &before);
    [[nodiscard]] Form &form() const { return form_; }

private:
    Form &form_;
    QString name_;
    bool visible_ = true;
};

struct LabelDesign {
    QString name;
    QRect rect;
    QString caption;
    QColor textColor = roleColor(ColorRole::ButtonText);
    std::optional<QColor> back; // none: transparent
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = true; // text wraps at the label's width
    QFont font = dialogFont();
};

class Label final : public Item {
public:
    Label(Form &form, LabelDesign design);

    [[nodiscard]] const QString &caption() const { return d_.caption; }
    void setCaption(const QString &caption);

    [[nodiscard]] QRect bounds() const override;
    void paint(QPainter &p) const override;
    [[nodiscard]] QAccessible::Role accessibleRole() const override {
        return QAccessible::StaticText;
    }
    [[nodiscard]] QString shownText() const override { return d_.caption; }

private:
    LabelDesign d_;
};

struct LineDesign {
    QString name;
    QPoint from;
    QPoint to;
    int width = 1;
    QColor color = roleColor(ColorRole::WindowText);
};

class Line final : public Item {
public:
    Line(Form &form, LineDesign design);
    [[nodiscard]] QRect bounds() const override;
    void paint(QPainter &p) const override;

private:
    LineDesign d_;
};

// A filled rectangle in invert mode: every pixel it covers shows the inverse of what lies
// beneath it.
class Shape final : public Item {
public:
    Shape(Form &form, QString name, QRect rect);
    void setHeight(int pixels); // the top edge stays put
    [[nodiscard]] QRect bounds() const override { return rect_; }
    void paint(QPainter &p) const override;

private:
    QRect rect_;
};

// A picture at its natural size. The picture is asked for only when it is first painted.
class PictureBox final : public Item {
public:
    // The picture for a device-pixel ratio: natural size times the ratio, with the ratio set.
    using Source = std::function<const QImage &(qreal dpr)>;
    PictureBox(Form &form, QString name, QRect rect, Source picture);
    [[nodiscard]] QRect bounds() const override { return rect_; }
    void paint(QPainter &p) const override;
    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

private:
    QRect rect_;
    Source picture_;
};

// ---- widget controls ----------------------------------------------------------------------

class PushButton final : public QPushButton {
    Q_OBJECT
public:
    PushButton(Form &form, const QString &name, QRect rect, const QString &caption,
               const QFont &font);

protected:
    bool event(QEvent *event) override;            // notes keyboard use in the window
    void keyPressEvent(QKeyEvent *event) override; // Return presses it too
    void paintEvent(QPaintEvent *event) override;  // with the window's one focus cue
};

class AnswerButton final : public QRadioButton {
    Q_OBJECT
public:
    AnswerButton(Form &form, const QString &name, QRect rect, const QFont &font);

protected:
    bool event(QEvent *event) override; // notes keyboard use in the window
    // The whole rectangle takes the click, not just the indicator and the text.
    [[nodiscard]] bool hitButton(const QPoint &pos) const override;
    // Qt takes Tab focus away from the other buttons of a group; every answer stays a stop.
    void focusInEvent(QFocusEvent *event) override;
    // The arrow keys move the focus among the visible answers and never change the selection.
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override; // with the window's one focus cue
};

// An indexed, exclusive group of answer buttons.
class AnswerGroup {
public:
    AnswerGroup(Form &form, QString name);

    AnswerButton &add(int index, QRect rect, const QFont &font);
    [[nodiscard]] AnswerButton &button(int index) const;
    [[nodiscard]] int count() const { return static_cast<int>(buttons_.size()); }

    void setCaption(int index, const QString &caption);
    void setVisible(int index, bool visible);
    void clearSelected(int index);
    [[nodiscard]] bool isSelected(int index) const;

private:
    Form &form_;
    QString name_;
    QButtonGroup *group_;
    std::vector<AnswerButton *> buttons_; // by index; owned by the form
};

// ---- windows ------------------------------------------------------------------------------

struct FormDesign {
    QString name;
    QString caption;
    QSize clientSize;
    QColor background = roleColor(ColorRole::WindowBackground);
    bool resizable = false;
};

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const FormDesign &design);
    ~Form() override;

    // Show modeless; centred on the screen the first time.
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

    // The focused control's cue is drawn only once the keyboard has been used in the window
    // (Tab, an arrow, Space or Return), and from then on for good. A mouse user sees none, so
    // the first answer, which has the focus, does not look chosen or hinted. A window shown
    // while such a key is being handled starts with its cues drawn.
    [[nodiscard]] bool cuesShown() const { return cuesShown_; }
    void showCues();

    [[nodiscard]] QColor background() const { return background_; }

    // Load event: raised once, when the window is created, before it first comes on screen.
    virtual void load() {}

signals:
    // For observers of the painted controls, such as the accessible tree.
    void captionChanged(const quiz::ui::Label &label);
    void itemShownOrHidden(const quiz::ui::Item &item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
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

    std::vector<std::unique_ptr<Item>> items_;
    std::vector<QWidget *> tabOrder_;
    QColor background_;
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
