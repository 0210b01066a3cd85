# The widget layer over Qt 6 Widgets: the application object, the form and one
# control per file pair. Nothing outside it touches Qt's image types.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(orvane_toolkit STATIC
  ${CMAKE_CURRENT_LIST_DIR}/accessible_roles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_tip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/radio_group.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroll_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spoken_notice.cpp)
target_include_directories(orvane_toolkit PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orvane_toolkit PUBLIC Qt6::Widgets orvane_canvas PRIVATE orvane_warnings)
