/*
 * Matches a system command, low four bits cleared, against IDM_ABOUT.
 */
#include "ui/model/AboutModel.h"

#include "ui/model/ResourceIds.h"

bool OpensAbout(unsigned systemCommand)
{
    return (systemCommand & 0xFFF0u) == IDM_ABOUT;
}
