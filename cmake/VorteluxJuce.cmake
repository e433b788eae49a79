# A static library holding the JUCE modules, compiled once and shared by the libraries,
# the deliverables, the tests and the tools.
set(VORTELUX_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# Debian's JUCE uses the system's image and codec libraries instead of its bundled copies.
if(WIN32)
    # Windows: libpng and libjpeg built for it by tools/windows-build.sh; no FLAC or Ogg Vorbis.
    list(APPEND VORTELUX_JUCE_DEFINITIONS JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)
    set(ZLIB_USE_STATIC_LIBS ON) # linked in, like every other library, so that nothing must sit beside the program
    find_package(ZLIB REQUIRED)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    set(VORTELUX_JUCE_SYSTEM_LIBRARIES PNG::PNG JPEG::JPEG ZLIB::ZLIB)
else()
    list(APPEND VORTELUX_JUCE_DEFINITIONS JUCE_USE_FLAC=1 JUCE_USE_OGGVORBIS=1)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(VORTELUX_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)
    set(VORTELUX_JUCE_SYSTEM_LIBRARIES juce::pkgconfig_JUCE_IMG_LINUX_DEPS PkgConfig::VORTELUX_CODECS)
endif()

function(vortelux_add_juce_library name)
    cmake_parse_arguments(ARG "" "" "DEFINITIONS" ${ARGN})
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_dsp
            juce::juce_gui_extra
        PUBLIC
            juce::juce_recommended_config_flags
            ${VORTELUX_JUCE_SYSTEM_LIBRARIES})
    target_compile_definitions(${name}
        PUBLIC ${VORTELUX_JUCE_DEFINITIONS} ${ARG_DEFINITIONS}
        INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name}
        INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    if(WIN32)
        target_include_directories(${name} BEFORE PRIVATE "${PROJECT_SOURCE_DIR}/cmake/mingw-include")
    endif()
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
