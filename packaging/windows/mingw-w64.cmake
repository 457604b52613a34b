# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# Qt's std::thread and std::mutex need). Used for Qt itself and for the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-gcc-ar-posix)
set(CMAKE_RANLIB ${triplet}-gcc-ranlib-posix)

# Debian 12's mingw-w64 (10) has neither the UI Automation provider headers Qt 6.8 compiles
# against nor uiautomationcore's import library; tools/windows-qt.bash then lays Debian 13's
# beside Qt and names the folder here.
if(QUIZ_MINGW_OVERLAY)
    foreach(kind C CXX)
        string(APPEND CMAKE_${kind}_FLAGS_INIT " -isystem ${QUIZ_MINGW_OVERLAY}/include")
    endforeach()
    foreach(kind EXE SHARED MODULE)
        string(APPEND CMAKE_${kind}_LINKER_FLAGS_INIT " -L${QUIZ_MINGW_OVERLAY}/lib")
    endforeach()
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
