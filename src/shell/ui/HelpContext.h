#pragma once

class QObject;
class QWidget;

// Help context numbers travel as the widget property "helpContext" (an int). F1 looks for it on
// the widget with the focus (or the open menu) and then on its parents; on a tab widget the
// current tab's page speaks for it.
namespace HelpContext {

void Set(QObject* object, int context);
// The context that F1 on `widget` opens; 0 when neither it nor a parent has one.
int Of(QWidget* widget);
// The context of a key pressed now, sent to receiver: the open pop-up menu's, else the focus
// widget's, else the receiver's (on a window, the widget under the mouse speaks for it); -1 when
// there is nothing to ask.
int OfKeyPress(QObject* receiver);

} // namespace HelpContext
