# SPDX-License-Identifier: GPL-3.0-or-later
# The layers' include paths. Sources include by the path from the project's
# root ("common/Result.h"), but no target sees the whole root: each library
# publishes only its own folder, through a folder of the build tree that holds
# nothing but a link to it. A target therefore reaches the headers of its own
# folder and of the libraries it links, and a header of a layer above it is
# "No such file" at compile time.

# stelmar_layer_headers(TARGET FOLDER): TARGET publishes the headers of FOLDER,
# a folder directly under the project's root.
function(stelmar_layer_headers target folder)
    set(root "${PROJECT_BINARY_DIR}/layers/${folder}")
    if(NOT IS_SYMLINK "${root}/${folder}")
        file(MAKE_DIRECTORY "${root}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${root}>")
endfunction()
