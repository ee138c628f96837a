# The spotwise-image command over BitmapImage; the command's logic is a library so that the
# tests can drive it without a process.
add_library(spotwise_image_command STATIC ${CMAKE_CURRENT_LIST_DIR}/image_command.cpp)
target_link_libraries(spotwise_image_command PUBLIC spotwise_image)
target_include_directories(spotwise_image_command PUBLIC ${PROJECT_SOURCE_DIR}/src)

add_executable(spotwise-image ${CMAKE_CURRENT_LIST_DIR}/spotwise_image.cpp)
target_link_libraries(spotwise-image PRIVATE spotwise_image_command spotwise_host
                                             spotwise_program_version)
install(TARGETS spotwise-image)
