// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility.h"

#include "forms_platform.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QWindow>

#include <algorithm>
#include <map>
#include <optional>

namespace quiz::ui {

namespace {

bool readable(const Item &item) {
    return item.accessibleRole() != QAccessible::NoRole;
}

bool shown(const AccessibleControl &control) {
    if (const auto *item = std::get_if<const Item *>(&control))
        return (*item)->isVisible();
    return !std::get<QWidget *>(control)->isHidden();
}

bool contains(const std::vector<AccessibleControl> &list, const AccessibleControl &c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

void send(QAccessibleInterface *iface, QAccessible::Event type) {
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

using Relations = QList<QPair<QAccessibleInterface *, QAccessible::Relation>>;

class GroupInterface;

// What a form declares for assistive technology, and the interfaces of its painted items and
// its group. A child object of the form, so every form can have one without the form knowing.
class FormAccessibility final : public QObject {
    Q_OBJECT
public:
    explicit FormAccessibility(Form &form)
        : QObject(&form)
        , form_(form) {
        connect(&form, &Form::captionChanged, this, [this](const Label &) { refreshNames(); });
        connect(&form, &Form::itemShownOrHidden, this, [this](const Item &item) {
            if (readable(item))
                shownOrHidden(&item);
        });
        const auto widgets = form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *w : widgets)
            w->installEventFilter(this);
        form.installEventFilter(this); // for buttons made later, and the form's own showing
    }
    ~FormAccessibility() override {
        for (const auto &entry : ids_)
            QAccessible::deleteAccessibleInterface(entry.second);
    }
    FormAccessibility(const FormAccessibility &) = delete;
    FormAccessibility &operator=(const FormAccessibility &) = delete;

    // Matches by type through the meta-object, whatever the object's name. It looks at direct
    // children only, so the object of a form nested deeper is never taken for this one's. A null
    // form gives null.
    static FormAccessibility *find(const QWidget *form) {
        return form ? form->findChild<FormAccessibility *>(QString(), Qt::FindDirectChildrenOnly)
                    : nullptr;
    }
    // Makes the object on first use, so declarations and interfaces may come in either order and
    // still share one object per form.
    static FormAccessibility &of(Form &form) {
        if (FormAccessibility *a = find(&form))
            return *a;
        return *new FormAccessibility(form);
    }

    [[nodiscard]] Form &form() const { return form_; }

    void setOrder(std::vector<AccessibleControl> order) { order_ = std::move(order); }
    void merge(const Item &into, std::vector<const Item *> from) {
        for (const Item *item : from)
            leftOut_.emplace_back(item);
        merged_[&into] = std::move(from);
    }
    // Where an item is on screen, with the items merged into it.
    [[nodiscard]] QRect boundsOf(const Item &item) const {
        QRect b = item.bounds();
        if (const auto it = merged_.find(&item); it != merged_.end())
            for (const Item *from : it->second)
                b = b.united(from->bounds());
        return b;
    }
    void setName(const AccessibleControl &control, AccessibleText name) {
        names_.emplace_back(control, std::move(name));
    }
    void setGroup(AccessibleText name, std::vector<AccessibleControl> labels,
                  std::vector<AccessibleControl> members) {
        group_ = Group{std::move(name), std::move(labels), std::move(members)};
    }
    void setAlternative(const Item &item, const QString &text) { alternatives_[&item] = text; }

    // The children of the form's interface: nothing while the form is hidden, so nothing on a
    // window not yet shown can be read or cached by a client.
    [[nodiscard]] std::vector<QAccessibleInterface *> formChildren() {
        std::vector<QAccessibleInterface *> out;
        if (!form_.isVisible())
            return out;
        bool groupPlaced = false;
        for (const AccessibleControl &c : controls()) {
            if (!inTree(c))
                continue;
            if (member(c)) {
                if (!groupPlaced)
                    out.push_back(groupInterface());
                groupPlaced = true;
                continue;
            }
            out.push_back(interfaceOf(c));
        }
        return out;
    }
    [[nodiscard]] std::vector<QAccessibleInterface *> groupChildren() {
        std::vector<QAccessibleInterface *> out;
        if (!form_.isVisible() || !group_)
            return out;
        for (const AccessibleControl &c : group_->members)
            if (inTree(c))
                out.push_back(interfaceOf(c));
        return out;
    }

    [[nodiscard]] QAccessibleInterface *parentOf(const AccessibleControl &control) {
        if (member(control))
            return groupInterface();
        return QAccessible::queryAccessibleInterface(&form_);
    }

    // The declared name if there is one, else the caption given; spoken either way.
    [[nodiscard]] QString nameOf(const AccessibleControl &control, const QString &caption) const {
        for (const auto &[c, name] : names_)
            if (c == control)
                return speakable(name());
        return speakable(caption);
    }
    [[nodiscard]] QString groupName() const {
        return group_ ? speakable(group_->name()) : QString();
    }
    [[nodiscard]] QString alternative(const Item &item) const {
        const auto it = alternatives_.find(&item);
        return it == alternatives_.end() ? QString() : it->second;
    }

    // A label of the group is the label for it. The group names no labels of its own: a
    // screen reader would say them before its name, the same words twice.
    [[nodiscard]] Relations relationsOf(const AccessibleControl &control,
                                        QAccessible::Relation match) {
        Relations out;
        if (group_ && contains(group_->labels, control) && (match & QAccessible::Labelled))
            out.append({groupInterface(), QAccessible::Labelled});
        return out;
    }
    // Widgets and the group lie above everything painted; among painted items the first
    // listed is in front.
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) {
        QAccessibleInterface *best = nullptr;
        std::size_t bestRank = 0;
        for (QAccessibleInterface *iface : formChildren()) {
            if (!iface->rect().contains(x, y))
                continue;
            const std::size_t rank = listingRank(iface);
            if (!best || rank < bestRank) {
                best = iface;
                bestRank = rank;
            }
        }
        return best;
    }

    QAccessibleInterface *interfaceOf(const AccessibleControl &control);
    QAccessibleInterface *groupInterface();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == &form_) {
            if (event->type() == QEvent::ChildAdded) {
                if (QObject *child = static_cast<QChildEvent *>(event)->child();
                    child->isWidgetType() && child != this)
                    child->installEventFilter(this);
            } else if (event->type() == QEvent::Show) {
                arrived();
            } else if (event->type() == QEvent::Hide) {
                told_.clear();
            }
            return false;
        }
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->parentWidget() == &form_)
                shownOrHidden(w);
        return false;
    }

private:
    struct Group {
        AccessibleText name;
        std::vector<AccessibleControl> labels;
        std::vector<AccessibleControl> members;
    };

    // Every control in reading order, hidden ones too: the declared order, then the rest.
    [[nodiscard]] std::vector<AccessibleControl> controls() const {
        std::vector<AccessibleControl> all = order_;
        for (const auto &item : form_.items())
            if (readable(*item) && !contains(all, item.get()))
                all.emplace_back(static_cast<const Item *>(item.get()));
        const auto widgets = form_.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *w : widgets)
            if (!w->isWindow() && !contains(all, w))
                all.emplace_back(w);
        return all;
    }
    // 0 for widgets and the group, 1 + listing position for painted items.
    [[nodiscard]] std::size_t listingRank(const QAccessibleInterface *iface) const {
        const auto &items = form_.items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (const auto it = ids_.find(items[i].get());
                it != ids_.end() && QAccessible::accessibleInterface(it->second) == iface)
                return 1 + i;
        return 0;
    }
    [[nodiscard]] bool inTree(const AccessibleControl &c) const {
        return shown(c) && !contains(leftOut_, c);
    }
    [[nodiscard]] bool member(const AccessibleControl &c) const {
        return group_ && contains(group_->members, c);
    }

    // Everything on the form, the group's members too.
    [[nodiscard]] std::vector<QAccessibleInterface *> everything() {
        std::vector<QAccessibleInterface *> all = formChildren();
        const auto members = groupChildren();
        all.insert(all.end(), members.begin(), members.end());
        return all;
    }

    // The form came on screen: its controls exist for a client from now on, and are showing.
    void arrived() {
        told_.clear();
        for (QAccessibleInterface *iface : everything()) {
            told_[iface] = iface->text(QAccessible::Name);
            send(iface, QAccessible::ObjectCreated);
            send(iface, QAccessible::ObjectShow);
        }
    }

    // Shown: the form or the group gained a child; hidden: lost one. Names may follow.
    void shownOrHidden(const AccessibleControl &control) {
        if (!form_.isVisible() || contains(leftOut_, control))
            return;
        send(interfaceOf(control),
             shown(control) ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
        refreshNames();
    }

    // Tells a name change to those who hold a copy of the tree; only while the form shows,
    // and only for names that changed. Buttons tell their own caption changes.
    void refreshNames() {
        if (!form_.isVisible())
            return;
        for (QAccessibleInterface *iface : everything()) {
            if (iface->object() && !named(iface->object()))
                continue;
            const QString name = iface->text(QAccessible::Name);
            const auto it = told_.find(iface);
            if (it != told_.end() && it->second == name)
                continue;
            told_[iface] = name;
            send(iface, QAccessible::NameChanged);
        }
    }
    [[nodiscard]] bool named(QObject *object) const {
        return std::any_of(names_.begin(), names_.end(), [object](const auto &entry) {
            const auto *const *w = std::get_if<QWidget *>(&entry.first);
            return w && *w == object;
        });
    }

    Form &form_;
    std::vector<AccessibleControl> order_;
    std::vector<AccessibleControl> leftOut_;
    std::map<const Item *, std::vector<const Item *>> merged_;
    std::vector<std::pair<AccessibleControl, AccessibleText>> names_;
    std::optional<Group> group_;
    std::map<const Item *, QString> alternatives_;
    std::map<const Item *, QAccessible::Id> ids_; // interfaces of painted items, made on demand
    std::optional<QAccessible::Id> groupId_;
    std::map<QAccessibleInterface *, QString> told_; // names as last told, while shown
};

// A painted label (static text) or picture (graphic): a child of its form's or group's
// interface with no object of its own.
class ItemInterface final : public QAccessibleInterface {
public:
    ItemInterface(FormAccessibility &owner, const Item &item)
        : owner_(owner)
        , item_(item) {}

    [[nodiscard]] bool isValid() const override { return true; } // lives no longer than its item
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override { return owner_.form().windowHandle(); }
    [[nodiscard]] QAccessibleInterface *parent() const override { return owner_.parentOf(&item_); }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] Relations relations(QAccessible::Relation match) const override {
        return owner_.relationsOf(&item_, match);
    }

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return {};
        // A picture shows no text: its text alternative stands in.
        if (item_.accessibleRole() == QAccessible::Graphic)
            return owner_.nameOf(&item_, owner_.alternative(item_));
        return owner_.nameOf(&item_, item_.shownText());
    }
    void setText(QAccessible::Text, const QString &) override {}

    [[nodiscard]] QRect rect() const override {
        const QRect b = owner_.boundsOf(item_);
        return {owner_.form().mapToGlobal(b.topLeft()), b.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override { return item_.accessibleRole(); }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !item_.isVisible() || !owner_.form().isVisible();
        s.readOnly = true;
        return s;
    }

private:
    FormAccessibility &owner_;
    const Item &item_;
};

// Children listed by a function, for the form and the group alike.
int indexIn(const std::vector<QAccessibleInterface *> &all, const QAccessibleInterface *iface) {
    const auto it = std::find(all.begin(), all.end(), iface);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}
QAccessibleInterface *at(const std::vector<QAccessibleInterface *> &all, int index) {
    return index < 0 || index >= static_cast<int>(all.size())
               ? nullptr
               : all[static_cast<std::size_t>(index)];
}

// The answers of a question as one group, named by the question.
class GroupInterface final : public QAccessibleInterface {
public:
    explicit GroupInterface(FormAccessibility &owner)
        : owner_(owner) {}

    [[nodiscard]] bool isValid() const override { return true; }
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override { return owner_.form().windowHandle(); }
    [[nodiscard]] QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(&owner_.form());
    }
    [[nodiscard]] int childCount() const override {
        return static_cast<int>(owner_.groupChildren().size());
    }
    [[nodiscard]] QAccessibleInterface *child(int index) const override {
        return at(owner_.groupChildren(), index);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *iface) const override {
        return indexIn(owner_.groupChildren(), iface);
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override {
        for (QAccessibleInterface *c : owner_.groupChildren())
            if (c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? owner_.groupName() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override {
        QRect r;
        for (QAccessibleInterface *c : owner_.groupChildren())
            r = r.united(c->rect());
        return r;
    }
    // A panel: Orca says a panel's name as the focus enters it. (Orca 48 also takes it for the
    // label of each radio button in it and, with no member-of relation, which Qt cannot give,
    // says it at every move; a form it does not say at all.)
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Grouping; }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !owner_.form().isVisible();
        return s;
    }

private:
    FormAccessibility &owner_;
};

QAccessibleInterface *FormAccessibility::interfaceOf(const AccessibleControl &control) {
    if (auto *const *w = std::get_if<QWidget *>(&control))
        return QAccessible::queryAccessibleInterface(*w);
    const Item *item = std::get<const Item *>(control);
    if (const auto it = ids_.find(item); it != ids_.end())
        return QAccessible::accessibleInterface(it->second);
    auto *iface = new ItemInterface(*this, *item);
    ids_.emplace(item, QAccessible::registerAccessibleInterface(iface)); // the cache owns it
    return iface;
}

QAccessibleInterface *FormAccessibility::groupInterface() {
    if (!groupId_)
        groupId_ = QAccessible::registerAccessibleInterface(new GroupInterface(*this));
    return QAccessible::accessibleInterface(*groupId_);
}

// A form: a dialog, so a screen reader reads its text on arrival; its shown controls,
// painted or widgets, as children in reading order.
class FormInterface final : public QAccessibleWidget {
public:
    explicit FormInterface(Form *form)
        : QAccessibleWidget(form, QAccessible::Dialog) {
        // Makes sure the object exists even for a form that declared nothing, because the methods
        // below only look it up and never create it.
        FormAccessibility::of(*form);
    }

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            if (FormAccessibility *a = accessibility())
                return a->nameOf(widget(), widget()->windowTitle());
        return QAccessibleWidget::text(t);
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
            return a->childAt(x, y);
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
            return a->formChildren();
        return {};
    }
};

// A button of a form: its caption spoken, and its parent the form or the group it is in.
class ButtonInterface final : public QAccessibleWidget {
public:
    // The role is chosen once, here, while state and actions ask the button each time. So a button
    // has to be made checkable before its interface is first asked for.
    explicit ButtonInterface(QAbstractButton *button)
        : QAccessibleWidget(button, button->isCheckable() ? QAccessible::RadioButton
                                                          : QAccessible::Button) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (FormAccessibility *a = accessibility())
            return a->nameOf(button(), button()->text());
        return speakable(button()->text());
    }
    [[nodiscard]] QAccessibleInterface *parent() const override {
        if (FormAccessibility *a = accessibility())
            return a->parentOf(button());
        return QAccessibleWidget::parent();
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // A checkable button reports whether it is chosen, a plain one whether it is held down.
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
        // Either action name is taken for either kind of button. animateClick() returns at once
        // and the click follows a moment later, so a handler that opens a dialog does not hold up
        // the caller.
        if (action == pressAction() || action == toggleAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    [[nodiscard]] QAbstractButton *button() const {
        return static_cast<QAbstractButton *>(widget());
    }
    // The object hangs on the form, not on the button. The factory makes this interface only for
    // direct children of a form, so the parent widget is the place to look.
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
    // Gives the active window, not the control inside it that has the focus, and null when no
    // window of the program is active.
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
        // Qt lists hidden top-level widgets too, so these are filtered here, along with popups and
        // the desktop.
        for (QWidget *w : all)
            if (w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::Desktop))
                if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w))
                    out.push_back(iface);
        return out;
    }
};

// Qt calls this with class names up the object's inheritance chain; the name is ignored and the
// object itself decides. Null leaves the object to Qt's standard interfaces, as for a button whose
// parent is no form.
QAccessibleInterface *factory(const QString &, QObject *object) {
    // The second test keeps a null object from matching when there is no application object.
    if (object == qApp && qApp)
        return new ApplicationInterface;
    if (auto *form = qobject_cast<Form *>(object))
        return new FormInterface(form);
    if (auto *button = qobject_cast<QAbstractButton *>(object);
        button && qobject_cast<Form *>(button->parentWidget()))
        return new ButtonInterface(button);
    return nullptr;
}

// Qt caches an interface once made, so an object asked about before this ran would keep the
// standard one.
void installFactory() {
    QAccessible::installFactory(factory);
}
// Before any interface can be asked for: as the application object is made.
Q_COREAPP_STARTUP_FUNCTION(installFactory)

} // namespace

void setReadingOrder(Form &form, std::vector<AccessibleControl> order) {
    FormAccessibility::of(form).setOrder(std::move(order));
}

void mergeInto(Form &form, const Item &into, std::vector<const Item *> from) {
    FormAccessibility::of(form).merge(into, std::move(from));
}

void setSpokenName(Form &form, AccessibleControl control, AccessibleText name) {
    FormAccessibility::of(form).setName(control, std::move(name));
}

void groupControls(Form &form, AccessibleText name, std::vector<AccessibleControl> labels,
                   std::vector<AccessibleControl> members) {
    FormAccessibility::of(form).setGroup(std::move(name), std::move(labels), std::move(members));
}

void setTextAlternative(Form &form, const PictureBox &picture, const QString &text) {
    FormAccessibility::of(form).setAlternative(picture, text);
}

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
    return out.simplified();
}

} // namespace quiz::ui

#include "accessibility.moc"
