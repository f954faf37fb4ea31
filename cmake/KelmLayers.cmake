# The tree's layers, lowest first: platform/ (our stand-ins of outside interfaces, the panel-host
# simulator and what they share), libs/ (the component library and what several plug-ins share),
# then panels/ and apps/; bench/ and fuzz/ sit above them all and may reach every layer. Every
# arrow runs down: kelm_check_layers() stops the configuration when a target of a layer
#   - links a target or a file of a higher layer (generator expressions included: every target
#     named anywhere inside one counts, $<$<BOOL:..>:t>, $<TARGET_NAME:t>, $<LINK_ONLY:t>, nested);
#   - depends on one (add_dependencies), or names one in a generator expression of its compile
#     or link options or definitions ($<TARGET_FILE:t>);
#   - takes a folder of a higher layer as an include directory, or compiles a source from there;
# or when a source file of a layer (its .h, .hpp, .inl, .c, .cpp ...) has an include line that
# reaches a higher layer's folder: a path relative to the including file (../../panels/x.h), an
# absolute path, or one that begins with a layer's folder and is not beside the file (libs/x.h,
# found from the tree's root). Include lines are read as text: a #if around one does not hide it.
# A target belongs to the layer of the folder it is declared in, a file to the layer of its
# folder (in the build folder, of the source folder it mirrors); what lies elsewhere (sites/,
# cmake/, the top folder, outside the tree) belongs to no layer and is not checked.
#
# One arrow runs up on purpose, at test time only: the simulator's test programs load the test
# plug-ins of panels/testing (plug-ins built on the component library, so they live above it),
# so those programs may depend on them and name their files. They may not link or compile them,
# and nothing else of platform/ may reach panels/testing (KELM_LAYER_TEST_LOADS).
set(KELM_LAYER_TEST_LOADS "platform/panel_host" "panels/testing")

# The folder of a path relative to the tree ("" for a path outside it); the build folder
# mirrors the source folders, so what is generated there belongs where its source would.
function(kelm_tree_folder path out)
  cmake_path(SET path NORMALIZE "${path}")
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE inBuild)
  cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" NORMALIZE inTree)
  if(inBuild)
    file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${path})
  elseif(inTree)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${path})
  else()
    set(folder "")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# 0 platform, 1 libs, 2 panels and apps, 3 bench and fuzz; "" for a folder of no layer.
function(kelm_layer_of_folder folder out)
  string(REGEX MATCH "^[^/]+" top "${folder}")
  if(top STREQUAL "platform")
    set(${out} 0 PARENT_SCOPE)
  elseif(top STREQUAL "libs")
    set(${out} 1 PARENT_SCOPE)
  elseif(top STREQUAL "panels" OR top STREQUAL "apps")
    set(${out} 2 PARENT_SCOPE)
  elseif(top STREQUAL "bench" OR top STREQUAL "fuzz")
    set(${out} 3 PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(kelm_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    kelm_targets_in(${child} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The words of a property's item that may name a target or a file. A generator expression is
# taken apart at its brackets, colons, commas and quotes, so every target inside it, however
# deeply nested, is a word of its own; a property's list may also have split one at a ';'.
function(kelm_item_words item out)
  if(NOT item MATCHES "[<>]")
    set(${out} "${item}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "::" "_kelm_colons_" item "${item}")
  string(REGEX REPLACE "\\$<|[>,:\"]" ";" words "${item}")
  string(REPLACE "_kelm_colons_" "::" words "${words}")
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# Whether <folder> is <prefix> or lies below it.
function(kelm_folder_in folder prefix out)
  if(folder STREQUAL prefix OR folder MATCHES "^${prefix}/")
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

# What the targets of the layers reach through their properties.
function(kelm_target_layer_faults out)
  set(faults "")
  get_property(testPrograms GLOBAL PROPERTY KELM_TEST_PROGRAMS)
  list(GET KELM_LAYER_TEST_LOADS 0 loaderFolder)
  list(GET KELM_LAYER_TEST_LOADS 1 loadedFolder)
  kelm_targets_in(${CMAKE_SOURCE_DIR} targets)
  # Each target's folder and layer, looked up by name below (an imported target has none).
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    kelm_tree_folder(${dir} folder)
    kelm_layer_of_folder("${folder}" layer)
    set(folderOf_${target} "${folder}")
    set(layerOf_${target} "${layer}")
  endforeach()
  foreach(target IN LISTS targets)
    set(layer "${layerOf_${target}}")
    if(layer STREQUAL "" OR layer EQUAL 3)
      continue()
    endif()
    set(targetFolder "${folderOf_${target}}")
    get_target_property(targetDir ${target} SOURCE_DIR)
    set(loader OFF)
    if(target IN_LIST testPrograms)
      kelm_folder_in("${targetFolder}" ${loaderFolder} loader)
    endif()
    foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES MANUALLY_ADDED_DEPENDENCIES
                              INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES SOURCES INTERFACE_SOURCES
                              COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS COMPILE_OPTIONS
                              INTERFACE_COMPILE_OPTIONS LINK_OPTIONS INTERFACE_LINK_OPTIONS)
      get_target_property(items ${target} ${property})
      if(NOT items)
        continue()
      endif()
      # Every word of a link or a dependency may be a target; elsewhere only a word inside a
      # generator expression is, and links, include directories and sources may be files.
      if(property MATCHES "LINK_LIBRARIES$")
        set(verb "links")
        set(namesTargets ON)
        set(namesFiles ON)
      elseif(property STREQUAL "MANUALLY_ADDED_DEPENDENCIES")
        set(verb "depends on")
        set(namesTargets ON)
        set(namesFiles OFF)
      elseif(property MATCHES "INCLUDE_DIRECTORIES$")
        set(verb "takes as an include directory")
        set(namesTargets OFF)
        set(namesFiles ON)
      elseif(property MATCHES "SOURCES$")
        set(verb "compiles")
        set(namesTargets OFF)
        set(namesFiles ON)
      else()
        set(verb "names")
        set(namesTargets OFF)
        set(namesFiles OFF)
      endif()
      foreach(item IN LISTS items)
        if(item MATCHES "[<>]")
          set(expression ON)
          kelm_item_words("${item}" words)
        elseif(namesTargets OR namesFiles)
          set(expression OFF)
          set(words "${item}")
        else()
          continue()
        endif()
        foreach(word IN LISTS words)
          if((namesTargets OR expression) AND TARGET "${word}")
            if(NOT DEFINED layerOf_${word})
              get_target_property(word ${word} ALIASED_TARGET)
            endif()
            if(NOT DEFINED layerOf_${word})
              continue() # imported
            endif()
            set(reachedFolder "${folderOf_${word}}")
            set(reachedLayer "${layerOf_${word}}")
          elseif(namesFiles AND NOT word STREQUAL "")
            if(NOT IS_ABSOLUTE "${word}")
              # A source named from its own folder down stays in its layer.
              if(NOT property STREQUAL "SOURCES" OR expression OR NOT word MATCHES "\\.\\.")
                continue()
              endif()
              set(word "${targetDir}/${word}")
            endif()
            if(NOT DEFINED layerOfPath_${word})
              kelm_tree_folder("${word}" folder)
              kelm_layer_of_folder("${folder}" pathLayer)
              set(folderOfPath_${word} "${folder}")
              set(layerOfPath_${word} "${pathLayer}")
            endif()
            set(reachedFolder "${folderOfPath_${word}}")
            set(reachedLayer "${layerOfPath_${word}}")
          else()
            continue()
          endif()
          if(reachedLayer STREQUAL "" OR NOT reachedLayer GREATER layer)
            continue()
          endif()
          if(loader AND (verb STREQUAL "depends on" OR verb STREQUAL "names"))
            kelm_folder_in("${reachedFolder}" ${loadedFolder} loaded)
            if(loaded)
              continue()
            endif()
          endif()
          set(fault "${target} (${targetFolder}) ${verb} ${word} (${reachedFolder})")
          if(expression)
            string(APPEND fault " in ${item}")
          endif()
          list(APPEND faults "${fault}")
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# The include lines of the layers' sources that reach a higher layer's folder.
function(kelm_source_layer_faults out)
  set(faults "")
  foreach(top IN ITEMS platform libs panels apps)
    file(GLOB_RECURSE files LIST_DIRECTORIES false ${CMAKE_SOURCE_DIR}/${top}/*)
    list(FILTER files INCLUDE REGEX "\\.(h|hh|hpp|hxx|inl|ipp|c|cc|cpp|cxx)$")
    kelm_layer_of_folder(${top} layer)
    foreach(file IN LISTS files)
      # Only an include line that climbs (..), is absolute, or starts at a layer's folder can
      # leave the file's own layer.
      file(STRINGS ${file} lines REGEX
        "^[ \t]*#[ \t]*include[ \t]*[\"<]((\\./)*(platform|libs|panels|apps|bench|fuzz)/|/|[^\">]*\\.\\.)")
      foreach(line IN LISTS lines)
        string(REGEX MATCH "[\"<]([^\">]*)" ignored "${line}")
        set(included "${CMAKE_MATCH_1}")
        if(IS_ABSOLUTE "${included}")
          set(reached "${included}")
        else()
          # The compiler looks beside the including file first; a path that is not there but
          # starts at a layer's folder is found from the tree's root.
          get_filename_component(fileDir ${file} DIRECTORY)
          cmake_path(ABSOLUTE_PATH included BASE_DIRECTORY ${fileDir} NORMALIZE OUTPUT_VARIABLE reached)
          cmake_path(SET fromRoot NORMALIZE "${included}")
          if(NOT EXISTS "${reached}" AND fromRoot MATCHES "^(platform|libs|panels|apps|bench|fuzz)/")
            set(reached "${CMAKE_SOURCE_DIR}/${fromRoot}")
          endif()
        endif()
        kelm_tree_folder("${reached}" reachedFolder)
        kelm_layer_of_folder("${reachedFolder}" reachedLayer)
        if(NOT reachedLayer STREQUAL "" AND reachedLayer GREATER layer)
          file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
          string(STRIP "${line}" line)
          list(APPEND faults "${shown}: ${line} (${reachedFolder})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

function(kelm_check_layers)
  kelm_target_layer_faults(targetFaults)
  kelm_source_layer_faults(sourceFaults)
  set(faults ${targetFaults} ${sourceFaults})
  if(faults)
    list(REMOVE_DUPLICATES faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "An arrow runs up the layers (platform < libs < panels and apps < bench and fuzz):\n  ${text}")
  endif()
endfunction()
