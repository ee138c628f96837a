# The desktop backend: windows, controls, timers, screen capture, input, hotkeys and the tooltip
# control with Win32 and common controls 6. Included by this folder's CMakeLists.txt when
# SPOTWISE_DESKTOP is on.
add_library(spotwise_platform_win32 STATIC
    ${CMAKE_CURRENT_LIST_DIR}/look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dib_bitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_capture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mouse_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/global_hotkeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tooltip_control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/marks_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_classes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_building.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_messages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/event_loop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windowing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_locale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_fitting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_platform.cpp)
target_compile_definitions(spotwise_platform_win32 PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(spotwise_platform_win32 PUBLIC spotwise_layouts spotwise_host
                      PRIVATE comctl32 gdi32 user32 shell32)
