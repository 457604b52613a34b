// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility.h"

#include "forms_platform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <map>

namespace quiz::ui {

namespace {

// Only labels and pictures carry something to read; lines and filled rectangles are left out.
bool readable(const Item &item) {
    return dynamic_cast<const Label *>(&item) != nullptr ||
           dynamic_cast<const PictureBox *>(&item) != nullptr;
}

bool shown(const AccessibleControl &control) {
    if (const auto *item = std::get_if<const Item *>(&control))
        return (*item)->isVisible();
    return !std::get<QWidget *>(control)->isHidden();
}

QString joinedCaptions(const std::vector<const Label *> &from) {
    QStringList parts;
    for (const Label *label : from) {
        const QString caption = label->caption().trimmed();
        if (!caption.isEmpty())
            parts << caption;
    }
    return parts.join(QStringLiteral(": "));
}

void send(QAccessibleInterface *iface, QAccessible::Event type) {
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

class ItemInterface;

// What a form declares for assistive technology, and the interfaces of its painted items. A
// child object of the form, so every form can have one without the form knowing its shape.
class FormAccessibility final : public QObject {
    Q_OBJECT
public:
    explicit FormAccessibility(Form &form)
        : QObject(&form)
        , form_(form) {}
    ~FormAccessibility() override {
        for (const auto &entry : ids_)
            QAccessible::deleteAccessibleInterface(entry.second);
    }
    FormAccessibility(const FormAccessibility &) = delete;
    FormAccessibility &operator=(const FormAccessibility &) = delete;

    static FormAccessibility *find(const Form &form) {
        return form.findChild<FormAccessibility *>(QString(), Qt::FindDirectChildrenOnly);
    }
    static FormAccessibility &of(Form &form) {
        if (FormAccessibility *a = find(form))
            return *a;
        return *new FormAccessibility(form);
    }

    [[nodiscard]] Form &form() const { return form_; }

    // Every control in reading order, hidden ones too: the declared order, then the rest.
    [[nodiscard]] std::vector<AccessibleControl> controls() const {
        std::vector<AccessibleControl> all = order_;
        auto listed = [&all](const AccessibleControl &c) {
            return std::find(all.begin(), all.end(), c) != all.end();
        };
        for (const auto &item : form_.items())
            if (readable(*item) && !listed(item.get()))
                all.emplace_back(static_cast<const Item *>(item.get()));
        const auto widgets = form_.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *w : widgets)
            if (!w->isWindow() && !listed(w))
                all.emplace_back(w);
        return all;
    }

    [[nodiscard]] std::vector<AccessibleControl> shownControls() const {
        std::vector<AccessibleControl> all = controls();
        std::erase_if(all, [](const AccessibleControl &c) { return !shown(c); });
        return all;
    }

    QAccessibleInterface *interfaceOf(const AccessibleControl &control);

    [[nodiscard]] QString description(const Item &item) const {
        for (const Description &d : descriptions_)
            if (d.control == AccessibleControl(&item))
                return joinedCaptions(d.from);
        return {};
    }
    [[nodiscard]] QString alternative(const Item &item) const {
        const auto it = alternatives_.find(&item);
        return it == alternatives_.end() ? QString() : it->second;
    }

    void setOrder(std::vector<AccessibleControl> order) { order_ = std::move(order); }
    void setAlternative(const Item &item, const QString &text) { alternatives_[&item] = text; }
    void addDescription(AccessibleControl control, std::vector<const Label *> from) {
        descriptions_.push_back({control, std::move(from)});
        apply(descriptions_.back());
    }

    // The form's interface exists: from now on someone may be keeping a copy of the tree.
    void watch() {
        if (watched_)
            return;
        watched_ = true;
        const auto widgets = form_.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *w : widgets)
            w->installEventFilter(this);
        form_.installEventFilter(this); // for buttons made later
    }

    void captionChanged(const Label &label) {
        for (const Description &d : descriptions_)
            if (std::find(d.from.begin(), d.from.end(), &label) != d.from.end())
                apply(d);
        if (watched_)
            send(interfaceOf(&label), QAccessible::NameChanged);
    }

    // Shown: the form gained a child; hidden: it lost one.
    void childShownOrHidden(const AccessibleControl &control) {
        if (watched_)
            send(interfaceOf(control),
                 shown(control) ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == &form_) {
            if (event->type() == QEvent::ChildAdded)
                if (QObject *child = static_cast<QChildEvent *>(event)->child();
                    child->isWidgetType() && child != this)
                    child->installEventFilter(this);
            return false;
        }
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->parentWidget() == &form_)
                childShownOrHidden(w);
        return false;
    }

private:
    struct Description {
        AccessibleControl control;
        std::vector<const Label *> from;
    };

    void apply(const Description &d) {
        if (auto *const *w = std::get_if<QWidget *>(&d.control))
            (*w)->setAccessibleDescription(joinedCaptions(d.from)); // announces itself
        else if (watched_)
            send(interfaceOf(d.control), QAccessible::DescriptionChanged);
    }

    Form &form_;
    std::vector<AccessibleControl> order_;
    std::vector<Description> descriptions_;
    std::map<const Item *, QString> alternatives_;
    std::map<const Item *, QAccessible::Id> ids_; // interfaces of painted items, made on demand
    bool watched_ = false;
};

// A painted label (static text) or picture (graphic): a child of its form's interface with no
// object of its own.
class ItemInterface final : public QAccessibleInterface {
public:
    ItemInterface(const FormAccessibility &owner, const Item &item)
        : owner_(owner)
        , item_(item) {}

    [[nodiscard]] bool isValid() const override { return true; } // lives no longer than its item
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override { return owner_.form().windowHandle(); }
    [[nodiscard]] QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(&owner_.form());
    }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            if (const auto *label = dynamic_cast<const Label *>(&item_))
                return label->caption();
            return owner_.alternative(item_);
        case QAccessible::Description:
            return owner_.description(item_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    [[nodiscard]] QRect rect() const override {
        const QRect b = item_.bounds();
        return {owner_.form().mapToGlobal(b.topLeft()), b.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override {
        return dynamic_cast<const Label *>(&item_) ? QAccessible::StaticText : QAccessible::Graphic;
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !item_.isVisible() || !owner_.form().isVisible();
        s.readOnly = true;
        return s;
    }

private:
    const FormAccessibility &owner_;
    const Item &item_;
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

// A form: its shown controls, painted or widgets, as children in reading order.
class FormInterface final : public QAccessibleWidget {
public:
    explicit FormInterface(Form *form)
        : QAccessibleWidget(form, QAccessible::Window) {
        FormAccessibility::of(*form).watch();
    }

    [[nodiscard]] int childCount() const override { return static_cast<int>(children().size()); }
    [[nodiscard]] QAccessibleInterface *child(int index) const override {
        const auto all = children();
        if (index < 0 || index >= static_cast<int>(all.size()))
            return nullptr;
        return accessibility()->interfaceOf(all[static_cast<std::size_t>(index)]);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *iface) const override {
        const auto all = children();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (accessibility()->interfaceOf(all[i]) == iface)
                return static_cast<int>(i);
        return -1;
    }
    // Widgets lie above everything painted; among painted items the first listed is in front.
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override {
        const auto all = children();
        QAccessibleInterface *best = nullptr;
        std::size_t bestRank = 0;
        for (const AccessibleControl &c : all) {
            QAccessibleInterface *iface = accessibility()->interfaceOf(c);
            if (!iface->rect().contains(x, y))
                continue;
            std::size_t rank = 0; // widgets first, then items by listing position
            if (const auto *item = std::get_if<const Item *>(&c)) {
                const auto &items = form().items();
                const auto it = std::find_if(items.begin(), items.end(),
                                             [&](const auto &p) { return p.get() == *item; });
                rank = 1 + static_cast<std::size_t>(it - items.begin());
            }
            if (!best || rank < bestRank) {
                best = iface;
                bestRank = rank;
            }
        }
        return best;
    }

private:
    [[nodiscard]] Form &form() const { return *static_cast<Form *>(widget()); }
    // Gone once the form has begun to go away.
    [[nodiscard]] FormAccessibility *accessibility() const {
        return FormAccessibility::find(form());
    }
    [[nodiscard]] std::vector<AccessibleControl> children() const {
        if (FormAccessibility *a = accessibility())
            return a->shownControls();
        return {};
    }
};

QAccessibleInterface *formFactory(const QString &, QObject *object) {
    if (auto *form = qobject_cast<Form *>(object))
        return new FormInterface(form);
    return nullptr;
}

} // namespace

void setReadingOrder(Form &form, std::vector<AccessibleControl> order) {
    FormAccessibility::of(form).setOrder(std::move(order));
}

void describeBy(Form &form, AccessibleControl control, std::vector<const Label *> from) {
    FormAccessibility::of(form).addDescription(control, std::move(from));
}

void setTextAlternative(Form &form, const PictureBox &picture, const QString &text) {
    FormAccessibility::of(form).setAlternative(picture, text);
}

void installAccessibility() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(formFactory);
    }
}

void captionChanged(Form &form, const Label &label) {
    if (FormAccessibility *a = FormAccessibility::find(form))
        a->captionChanged(label);
}

void visibilityChanged(Form &form, const Item &item) {
    if (FormAccessibility *a = FormAccessibility::find(form); a && readable(item))
        a->childShownOrHidden(&item);
}

void releaseAccessibility(Form &form) {
    delete FormAccessibility::find(form);
}

} // namespace quiz::ui

#include "accessibility.moc"
