// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility/accessibility.h"

#include "accessibility/accessible_declarations.h"
#include "accessibility/accessible_notices.h"
#include "accessibility/accessible_tree.h"
#include "forms/form.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QRegularExpression>

#include <utility>

namespace quiz::ui {

namespace {

// The three parts of what a form is to assistive technology, kept as a child object of the
// form, so every form can have one without the form knowing.
class FormAccessibility final : public QObject {
    Q_OBJECT
public:
    explicit FormAccessibility(Form &form)
        : QObject(&form)
        , tree_(form, declared_)
        , notices_(form, declared_, tree_) {}

    static FormAccessibility *find(const QWidget *form) {
        return form ? form->findChild<FormAccessibility *>(QString(), Qt::FindDirectChildrenOnly)
                    : nullptr;
    }
    static FormAccessibility &of(Form &form) {
        if (FormAccessibility *a = find(&form))
            return *a;
        return *new FormAccessibility(form);
    }

    [[nodiscard]] AccessibleDeclarations &declared() { return declared_; }
    [[nodiscard]] AccessibleTree &tree() { return tree_; }

private:
    AccessibleDeclarations declared_;
    AccessibleTree tree_;
    AccessibleNotices notices_;
};

// A form: a dialog, so a screen reader reads its text on arrival; its shown controls,
// painted or widgets, as children in reading order.
class FormInterface final : public QAccessibleWidget {
public:
    explicit FormInterface(Form *form)
        : QAccessibleWidget(form, QAccessible::Dialog) {
        FormAccessibility::of(*form);
    }

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            if (FormAccessibility *a = accessibility())
                return a->declared().nameOf(widget(), widget()->windowTitle());
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QRect rect() const override {
        return inScreenPixels(*widget(), QAccessibleWidget::rect());
    }
    [[nodiscard]] int childCount() const override { return static_cast<int>(children().size()); }
    [[nodiscard]] QAccessibleInterface *child(int index) const override {
        return at(children(), index);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *iface) const override {
        return indexIn(children(), iface);
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override {
        if (FormAccessibility *a = accessibility())
            return a->tree().childAt(x, y);
        return nullptr;
    }

private:
    [[nodiscard]] Form &form() const { return *static_cast<Form *>(widget()); }
    // Gone once the form has begun to go away.
    [[nodiscard]] FormAccessibility *accessibility() const {
        return FormAccessibility::find(widget());
    }
    [[nodiscard]] std::vector<QAccessibleInterface *> children() const {
        if (FormAccessibility *a = accessibility())
            return a->tree().formChildren();
        return {};
    }
};

// A button of a form: its caption spoken, and its parent the form or the group it is in.
class ButtonInterface final : public QAccessibleWidget {
public:
    explicit ButtonInterface(QAbstractButton *button)
        : QAccessibleWidget(button, button->isCheckable() ? QAccessible::RadioButton
                                                          : QAccessible::Button) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (FormAccessibility *a = accessibility())
            return a->declared().nameOf(button(), button()->text());
        return speakable(button()->text());
    }
    [[nodiscard]] QAccessibleInterface *parent() const override {
        if (FormAccessibility *a = accessibility())
            return a->tree().parentOf(button());
        return QAccessibleWidget::parent();
    }
    [[nodiscard]] QRect rect() const override {
        return inScreenPixels(*button(), QAccessibleWidget::rect());
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        } else {
            s.pressed = button()->isDown();
        }
        return s;
    }
    [[nodiscard]] QStringList actionNames() const override {
        QStringList names{button()->isCheckable() ? toggleAction() : pressAction()};
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        if (action == pressAction() || action == toggleAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    [[nodiscard]] QAbstractButton *button() const {
        return static_cast<QAbstractButton *>(widget());
    }
    [[nodiscard]] FormAccessibility *accessibility() const {
        return FormAccessibility::find(button()->parentWidget());
    }
};

// The program: only the windows on screen are its children, so a window not yet shown (the
// results) cannot be walked to.
class ApplicationInterface final : public QAccessibleInterface {
public:
    [[nodiscard]] bool isValid() const override { return qApp != nullptr; }
    [[nodiscard]] QObject *object() const override { return qApp; }
    [[nodiscard]] QWindow *window() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *parent() const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return static_cast<int>(windows().size()); }
    [[nodiscard]] QAccessibleInterface *child(int index) const override {
        return at(windows(), index);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *iface) const override {
        return indexIn(windows(), iface);
    }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *focusChild() const override {
        if (QWidget *w = QApplication::activeWindow(); w && w->isVisible())
            return QAccessible::queryAccessibleInterface(w);
        return nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QCoreApplication::applicationName() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override { return {}; }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Application; }
    [[nodiscard]] QAccessible::State state() const override { return {}; }

private:
    static std::vector<QAccessibleInterface *> windows() {
        std::vector<QAccessibleInterface *> out;
        const auto all = QApplication::topLevelWidgets();
        for (QWidget *w : all)
            if (w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::Desktop))
                if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w))
                    out.push_back(iface);
        return out;
    }
};

QAccessibleInterface *factory(const QString &, QObject *object) {
    if (object == qApp && qApp)
        return new ApplicationInterface;
    if (auto *form = qobject_cast<Form *>(object))
        return new FormInterface(form);
    if (auto *button = qobject_cast<QAbstractButton *>(object);
        button && qobject_cast<Form *>(button->parentWidget()))
        return new ButtonInterface(button);
    return nullptr;
}

void installFactory() {
    QAccessible::installFactory(factory);
}
// Before any interface can be asked for: as the application object is made.
Q_COREAPP_STARTUP_FUNCTION(installFactory)

} // namespace

void setReadingOrder(Form &form, std::vector<AccessibleControl> order) {
    FormAccessibility::of(form).declared().setOrder(std::move(order));
}

void mergeInto(Form &form, const Item &into, std::vector<const Item *> from) {
    FormAccessibility::of(form).declared().merge(into, std::move(from));
}

void setSpokenName(Form &form, AccessibleControl control, AccessibleText name) {
    FormAccessibility::of(form).declared().setName(control, std::move(name));
}

void groupControls(Form &form, AccessibleText name, std::vector<AccessibleControl> labels,
                   std::vector<AccessibleControl> members) {
    FormAccessibility::of(form).declared().setGroup(std::move(name), std::move(labels),
                                                    std::move(members));
}

void setTextAlternative(Form &form, const PictureBox &picture, const QString &text) {
    FormAccessibility::of(form).declared().setAlternative(picture, text);
}

namespace {

// The variables said as a teacher names them: espeak-ng's Russian voice reads a Latin letter
// in English («уай» for y). Latin x, y and k standing alone are always variables here; the
// Cyrillic у and х that some texts use for them only beside a sign of a formula, as «у» alone
// is also a Russian word.
QString variablesSaid(const QString &text) {
    static const QRegularExpression letter(QStringLiteral("(?<!\\w)[xykух](?!\\w)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const auto besideSign = [&text](qsizetype from, qsizetype step) {
        for (qsizetype i = from; i >= 0 && i < text.size(); i += step)
            if (!text[i].isSpace())
                return QStringView(u"=\u00f7/\u2212+<>").contains(text[i]);
        return false;
    };
    QString out;
    qsizetype done = 0;
    for (auto it = letter.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype at = m.capturedStart();
        const char16_t c = text[at].unicode();
        if ((c == u'у' || c == u'х') && !besideSign(at - 1, -1) && !besideSign(at + 1, 1))
            continue;
        out += QStringView(text).mid(done, at - done);
        out += QStringView(c == u'x' || c == u'х' ? u"икс" : c == u'k' ? u"ка" : u"игрек");
        done = at + 1;
    }
    out += QStringView(text).mid(done);
    return out;
}

} // namespace

QString speakable(const QString &text) {
    constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression minus(QStringLiteral("(^|[\\s=(])-(?=\\s*\\d)"), unicode);
    static const QRegularExpression division(QStringLiteral("(?<=[\\w)])\\s*/\\s*(?=[\\w(])"),
                                             unicode);
    QString out = text;
    out.replace(QChar(0x2116), QStringLiteral("номер "));
    out.replace(minus, QStringLiteral("\\1\u2212"));
    out.replace(division, QStringLiteral(" \u00f7 "));
    out.remove(QLatin1Char('"'));
    out = variablesSaid(out);
    // The signs in words: a screen reader's punctuation setting drops them as punctuation
    // (Orca's «нет» says «игрек = 5 ÷ икс» as «игрек 5 икс»), and window titles are read with
    // punctuation off at every setting.
    out.replace(QLatin1Char('='), QStringLiteral(" равно "));
    out.replace(QChar(0x2212), QStringLiteral(" минус "));
    out.replace(QChar(0x00f7), QStringLiteral(" разделить на "));
    static const QRegularExpression openingSpace(QStringLiteral("\\(\\s+"));
    return out.simplified().replace(openingSpace, QStringLiteral("("));
}

} // namespace quiz::ui

#include "accessibility.moc"
