#pragma once
// The designer's pictures, as data: the freedesktop icon name and our SVG of
// each command with a picture (platform/app/CommandPictures resolves them),
// and the explorer tree's picture of each element kind. An element kind
// has one picture, which its tool on the Tools bar shows too. The SVGs lie
// in designer/commands/pictures (the tools' cursors and the brand picture
// too), the standard commands' in platform/app/pictures, which the fax
// client shows as well.

#include "designer/commands/CommandIds.h"
#include "designer/elements/FormElement.h"
#include "platform/app/CommandPictures.h"

namespace picture {
inline constexpr char Source[] = "element-source";
inline constexpr char Loop[] = "element-loop";
inline constexpr char Conditional[] = "element-conditional";
inline constexpr char Image[] = "element-image";
inline constexpr char StaticText[] = "element-static-text";
inline constexpr char ExitParameter[] = "element-exit-parameter";
inline constexpr char Variable[] = "element-variable";
inline constexpr char Address[] = "element-address";
inline constexpr char Eraser[] = "element-eraser";
inline constexpr char Barcode[] = "element-barcode";
inline constexpr char XmlElement[] = "element-xml-element";
inline constexpr char XmlAttribute[] = "element-xml-attribute";
inline constexpr char XmlComment[] = "element-xml-comment";
} // namespace picture

inline constexpr CommandPicture kDesignerPictures[] = {
    // The standard commands: the theme's where it has them.
    {ID_FILE_NEW, "document-new", "document-new"},
    {ID_FILE_OPEN, "document-open", "document-open"},
    {ID_FILE_SAVE, "document-save", "document-save"},
    {ID_FILE_EXPORT_WVD, "document-send", "export-wvd"},
    {ID_EDIT_CUT, "edit-cut", "edit-cut"},
    {ID_EDIT_COPY, "edit-copy", "edit-copy"},
    {ID_EDIT_PASTE, "edit-paste", "edit-paste"},
    {ID_VIEW_PREV_PAGE, "go-previous", "page-previous"},
    {ID_VIEW_NEXT_PAGE, "go-next", "page-next"},
    {ID_FILE_PRINT, "document-print", "document-print"},
    {ID_HELP, "help-contents", "help"},
    {ID_CONTEXT_HELP, nullptr, "context-help"},
    // The panes and the explorer.
    {ID_VIEW_INPUT_PANE, nullptr, "view-input-pane"},
    {ID_VIEW_BOTH_PANES, nullptr, "view-both-panes"},
    {ID_VIEW_OUTPUT_PANE, nullptr, "view-output-pane"},
    {ID_VIEW_EXPLORER, nullptr, "view-explorer"},
    // The element tools: each shows what it lays on the form.
    {ID_TOOL_SELECT, nullptr, "tool-select"},
    {ID_TOOL_SPOOLED_FILE, nullptr, picture::Source},
    {ID_TOOL_ERASER, nullptr, picture::Eraser},
    {ID_TOOL_LOOP, nullptr, picture::Loop},
    {ID_TOOL_CONDITIONAL, nullptr, picture::Conditional},
    {ID_TOOL_IMAGE, nullptr, picture::Image},
    {ID_TOOL_STATIC_TEXT, nullptr, picture::StaticText},
    {ID_TOOL_EXIT_PARAMETER, nullptr, picture::ExitParameter},
    {ID_TOOL_VARIABLE, nullptr, picture::Variable},
    {ID_TOOL_ADDRESS, nullptr, picture::Address},
    {ID_TOOL_BARCODE, nullptr, picture::Barcode},
    {ID_TOOL_XML_ELEMENT, nullptr, picture::XmlElement},
    {ID_TOOL_XML_ATTRIBUTE, nullptr, picture::XmlAttribute},
    {ID_TOOL_XML_COMMENT, nullptr, picture::XmlComment},
    {ID_TOOL_LOCK, nullptr, "tool-lock"},
    // The explorer pane's bar.
    {ID_EXPLORER_EXPAND_BRANCH, nullptr, "explorer-expand-branch"},
    {ID_EXPLORER_EXPAND_ALL, nullptr, "explorer-expand-all"},
    {ID_EXPLORER_COLLAPSE_BRANCH, nullptr, "explorer-collapse-branch"},
    {ID_EXPLORER_COLLAPSE_ALL, nullptr, "explorer-collapse-all"},
    {ID_EDIT_MOVE_UP, nullptr, "move-up"},
    {ID_EDIT_MOVE_DOWN, nullptr, "move-down"},
    {ID_EXPLORER_VIEW_PROPERTIES, nullptr, "explorer-properties"},
};

// The explorer tree's pictures by image index: a closed and an open folder
// (the root and the kinds of no picture of their own), then the element
// kinds, each with its element type.
struct ElementPicture
{
    int type;
    const char* svg;
};

inline constexpr const char* kClosedFolderPicture = "element-folder";
inline constexpr const char* kOpenFolderPicture = "element-folder-open";
inline constexpr int kFirstElementImage = 2;

inline constexpr ElementPicture kElementPictures[] = {
    {FormElementType::Loop, picture::Loop},
    {FormElementType::Conditional, picture::Conditional},
    {FormElementType::Source, picture::Source},
    {FormElementType::Image, picture::Image},
    {FormElementType::Text, picture::StaticText},
    {FormElementType::Output, "element-output-device"},
    {FormElementType::ExitProgram, "element-exit-program"},
    {FormElementType::ExitParam, picture::ExitParameter},
    {FormElementType::Variable, picture::Variable},
    {FormElementType::Address, picture::Address},
    {FormElementType::Remark, "element-remark"},
    {FormElementType::Eraser, picture::Eraser},
    {FormElementType::Barcode, picture::Barcode},
    {FormElementType::XmlElement, picture::XmlElement},
    {FormElementType::XmlAttribute, picture::XmlAttribute},
    {FormElementType::XmlInstruction, "element-xml-instruction"},
    {FormElementType::XmlComment, picture::XmlComment},
    {FormElementType::Resource, "element-resource"},
};

// The colours of the frame's pictures: the look asks for the 16-colour set
// on a screen of fewer than 16 bits and in the Windows 2000 look.
inline PictureColours DesignerPictureColours(BOOL highColour)
{
    return highColour ? ScreenPictureColours() : PictureColours::Sixteen;
}
