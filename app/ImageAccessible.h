// What a screen reader sees of TImage: a graphic, named by its window (the logo is "О программе"),
// with a press action while something handles its click, so that a reader can do what a click
// does. The press is carried out after the reader's request has been answered, as Qt's buttons do:
// a click may open a modal window, and the request must not wait for that window to close.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// The factory for QAccessible::installFactory: an interface for a TImage, nothing otherwise.
QAccessibleInterface* CreateImageAccessible(const QString& className, QObject* object);
