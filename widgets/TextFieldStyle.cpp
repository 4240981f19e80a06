#include "TextFieldStyle.h"

#include "Queues.h"

namespace {
const char *const fieldColour = "placeholderTextColor";
} // namespace

QColor TextFieldStyleAttached::placeHolderTextColor() const
{
    return parent()->property(fieldColour).value<QColor>();
}

void TextFieldStyleAttached::setPlaceHolderTextColor(const QColor &color)
{
    // The placeholder keeps its text (none stays empty) and the field's font. The controls'
    // style binds the field's placeholder colour and evaluates that binding when the field is
    // complete, after its attached properties were set, so the colour goes in on a later turn.
    MainQueue::async([field = parent(), color] { field->setProperty(fieldColour, color); },
                     parent());
    emit placeHolderTextColorChanged();
}
