// What the layout screens work with: the screen context, the layout and the editor's state.
#pragma once

#include "colours/screen_context.h"
#include "layouts/layout.h"

namespace zimbrook {

struct LayoutContext : virtual ScreenContext {
    LayoutContext(Console& c, Files& f) : ScreenContext(c, f) {}

    Layout layout;
    EditorState editor;
};

}  // namespace zimbrook
