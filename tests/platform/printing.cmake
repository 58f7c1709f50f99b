# The printer text device: layout on captured jobs, and one real job through CUPS.
# Included from this folder's CMakeLists.txt.
quillora_test(printer_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/printer_test.cpp ${CMAKE_CURRENT_LIST_DIR}/cups_print_test.cpp
    LIBS quillora_printing)
