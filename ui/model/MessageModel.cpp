/*
 * Gives the message both as the box's text and as its description.
 */
#include "ui/model/MessageModel.h"

ShownTexts MessageModel::Shown() const
{
    return {{kMessageTextId, text, {}, {}}, {kShownWindow, {}, {}, text}};
}
