# The default printer as a text device, and the captured print job for tests.
# Included from this folder's CMakeLists.txt.
add_library(quillora_printing STATIC
    ${CMAKE_CURRENT_LIST_DIR}/textlayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/capturedprinter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textprinter_qt.cpp)
target_include_directories(quillora_printing PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quillora_printing PUBLIC quillora_model Qt6::Gui Qt6::PrintSupport)
