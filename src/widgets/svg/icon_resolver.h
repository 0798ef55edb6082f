#pragma once

#include "framework/icon_ref.h"
#include "widgets/svg/svg_picture.h"

class SvgStringSource;

// Turns the icon references that the data model hands out (a set and a member name, such as
// `LinkTypes::icon`) into the built-in icons they name.
namespace IconResolver {

// The built-in icon `icon` names, made on first use; null for a null reference or one that
// names no built-in icon.
SvgStringSource *resolve(const IconRef &icon);

// The picture of that icon; a null picture when it names none.
SvgPicture picture(const IconRef &icon);

} // namespace IconResolver
