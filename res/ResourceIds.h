#pragma once

// Numeric ids of commands and resources.
namespace brivo::ids {

constexpr int IDR_MAINFRAME = 128;  // menu, accelerators, document string

constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_CLEAR = 57632;  // Delete: the selection whitened
constexpr int ID_EDIT_SELECT_ALL = 57642;
constexpr int ID_EDIT_CROP = 32808;  // Crop to Selection
constexpr int ID_ATTRIBUTES = 32785;
constexpr int ID_EDIT_COLORS = 32786;  // More Color from the menu
constexpr int ID_PEN_PRESSURE = 32787;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_HELP_TOPICS = 57670;
// The Image menu.
constexpr int ID_IMAGE_FLIP_HORIZONTAL = 32800;
constexpr int ID_IMAGE_FLIP_VERTICAL = 32801;
constexpr int ID_IMAGE_ROTATE_RIGHT = 32802;
constexpr int ID_IMAGE_ROTATE_LEFT = 32803;
constexpr int ID_IMAGE_ROTATE_180 = 32804;
constexpr int ID_IMAGE_INVERT = 32805;
constexpr int ID_IMAGE_SCALE = 32806;
constexpr int ID_IMAGE_FULL_COLOUR = 32807;
// The View menu.
constexpr int ID_VIEW_ZOOM_IN = 32830;
constexpr int ID_VIEW_ZOOM_OUT = 32831;
constexpr int ID_VIEW_ZOOM_FIT = 32832;
constexpr int ID_VIEW_ZOOM_ACTUAL = 32833;
constexpr int ID_VIEW_GRID = 32834;

constexpr int IDB_LOGO = 172;  // the About box's picture

}  // namespace brivo::ids
