# The list grid of the main window: the banded view of the catalogue, its
# cell texts, in-place editors and picture cache. Included by this folder's
# CMakeLists.txt.
add_library(quillmoor_grid STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GridCellEditor.cpp ${CMAKE_CURRENT_LIST_DIR}/GridCellEditor.h
  ${CMAKE_CURRENT_LIST_DIR}/GridCellText.cpp ${CMAKE_CURRENT_LIST_DIR}/GridCellText.h
  ${CMAKE_CURRENT_LIST_DIR}/GridLayout.cpp ${CMAKE_CURRENT_LIST_DIR}/GridLayout.h
  ${CMAKE_CURRENT_LIST_DIR}/GridPictureCache.cpp ${CMAKE_CURRENT_LIST_DIR}/GridPictureCache.h
  ${CMAKE_CURRENT_LIST_DIR}/TavolinGrid.cpp ${CMAKE_CURRENT_LIST_DIR}/TavolinGrid.h
)
set_target_properties(quillmoor_grid PROPERTIES AUTOMOC ON)
target_include_directories(quillmoor_grid PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quillmoor_grid PUBLIC quillmoor_catalogue quillmoor_widgets quillmoor_imaging_qt Qt6::Widgets)
