# The spotwise-find command over the finder; its logic is a library so that the tests can drive
# it without a process.
add_library(spotwise_find_command STATIC ${CMAKE_CURRENT_LIST_DIR}/spotwise_find_arguments.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/spotwise_find_command.cpp)
target_link_libraries(spotwise_find_command PUBLIC spotwise_finder spotwise_image)
target_include_directories(spotwise_find_command PUBLIC ${PROJECT_SOURCE_DIR}/src)
if(NOT MSVC)
    target_compile_options(spotwise_find_command PRIVATE -Wshadow -Wconversion -Wpedantic)
endif()

add_executable(spotwise-find ${CMAKE_CURRENT_LIST_DIR}/spotwise_find.cpp)
target_link_libraries(spotwise-find PRIVATE spotwise_find_command spotwise_host
                                            spotwise_program_version)
install(TARGETS spotwise-find)
