// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What assistive technology (a screen reader over AT-SPI) gets of a form. Labels and pictures
// are painted by the form and are no widgets, so the form's accessible interface adds them as
// children of its own, beside the button widgets, in a reading order the window declares.
// Hidden controls are left out of the tree.

#include <QString>

#include <variant>
#include <vector>

class QWidget;

namespace quiz::ui {

class Form;
class Item;
class Label;
class PictureBox;

// One control of a window: a painted item or a widget.
using AccessibleControl = std::variant<const Item *, QWidget *>;

// The order in which a screen reader meets the window's controls. Labels, pictures and
// widgets left out follow in the order they were made, so nothing focusable goes missing.
void setReadingOrder(Form &form, std::vector<AccessibleControl> order);

// The captions of `from`, trimmed and joined, become the accessible description of `control`
// and follow their changes: an answer is described by its question, a verdict by its number.
void describeBy(Form &form, AccessibleControl control, std::vector<const Label *> from);

// A short text read in place of a picture.
void setTextAlternative(Form &form, const PictureBox &picture, const QString &text);

// ---- for the forms layer ---------------------------------------------------------------

// Gives every Form its accessible interface; once, at start.
void installAccessibility();

// Tell assistive technology what changed, so the tree it keeps stays current.
void captionChanged(Form &form, const Label &label);
void visibilityChanged(Form &form, const Item &item);

// Drops the form's accessible children while its items still exist.
void releaseAccessibility(Form &form);

} // namespace quiz::ui
