#pragma once
// Reads a Qt Designer window description into an existing form.
//
// QUiLoader is forgiving: an unknown class becomes its base class, an unknown
// property becomes a dynamic one and a connection to a missing slot only
// prints a warning. A window built that way would look right and not work,
// so this loader is strict: each of those is an EReadError. It makes the
// description's <connections> itself, calling each handler through a
// THandlerBridge (see event_errors.h).

#include <QIODevice>
#include <QString>

namespace forms {

class TForm;

// Builds `form` (the description's top-level widget, of the description's
// class) and its controls; throws EReadError. Returns where the form's
// geometry puts it: the outer top-left corner it was designed at (the
// toolkit's loader applies only the size to a top-level widget).
QPoint LoadFormDescription(TForm* form, QIODevice* description, const QString& source_name);

}  // namespace forms
