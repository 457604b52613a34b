// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What assistive technology (a screen reader over AT-SPI) gets of a form. Labels and pictures
// are painted by the form and are no widgets, so the form's accessible interface adds them as
// children of its own, beside the button widgets, in a reading order the window declares.
// Every form is a dialog, so a screen reader reads its text when it arrives. A hidden form
// has no children and says nothing; hidden controls are left out of the tree.
//
// This side knows the forms layer; the forms layer knows nothing of it. The interfaces are
// installed when the application object is made.

#include <QString>

#include <functional>
#include <variant>
#include <vector>

class QWidget;

namespace quiz::ui {

class Form;
class Item;
class Label;
class PictureBox;

// One control of a window: a painted item or a widget (the form itself, for its own name).
using AccessibleControl = std::variant<const Item *, QWidget *>;

// A name worked out again whenever a caption of the form changes.
using AccessibleText = std::function<QString()>;

// The order in which a screen reader meets the window's controls. Labels, pictures and
// widgets left out follow in the order they were made, so nothing focusable goes missing.
void setReadingOrder(Form &form, std::vector<AccessibleControl> order);

// The captions of `from` are said by `into` (whose name, set below, takes them in): they are
// kept out of the tree, and `into` covers them on screen, so a screen reader reading by
// position meets the whole where the first of them stands.
void mergeInto(Form &form, const Item &into, std::vector<const Item *> from);

// The name assistive technology gets for `control` instead of its caption.
void setSpokenName(Form &form, AccessibleControl control, AccessibleText name);

// `members` become one named group, placed where the first of them stands in reading order.
// `labels` say what the group is: they are marked as its labels, so a screen reader reads
// them with the group when the focus enters it, not again on their own.
void groupControls(Form &form, AccessibleText name, std::vector<AccessibleControl> labels,
                   std::vector<AccessibleControl> members);

// A short text read in place of a picture.
void setTextAlternative(Form &form, const PictureBox &picture, const QString &text);

// Text as a teacher would read it aloud: "№" is "номер", the signs of a formula are words
// ("=" «равно», a hyphen or minus sign before a number «минус», a slash between terms
// «разделить на»), the variables x, y and k are «икс», «игрек» and «ка», straight quotes are
// not read, runs of spaces are one. Every accessible name goes through it.
QString speakable(const QString &text);

} // namespace quiz::ui
