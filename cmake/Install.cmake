# cmake --install lays out the program under the prefix: the program directory in
# lib/lumicord/ (read only; the program writes into the user's data folder; its folders link
# to share/lumicord/, where what it only reads lies), bin/lumicord and
# bin/lumicord-cli as relative links into it (the program finds its folder through
# /proc/self/exe, which resolves them), the desktop entry, the icons, AppStream metainfo, the
# manual pages. The development tools (devsim, gallery, skingen, xlsgen) are not installed.
set(LUMICORD_APP_ID org.lumicord.Lumicord)
set(LUMICORD_HOMEPAGE "https://lumicord.example.org"
    CACHE STRING "Home page named in the AppStream metainfo and the package")
set(_program lib/lumicord)
set(_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(_staged ${CMAKE_BINARY_DIR}/install-staging)

install(TARGETS lumicord lumicord-cli RUNTIME DESTINATION ${_program})
# The compilers' version notes are of no use in an installed program (Debian's packaging
# tools drop them too).
if(CMAKE_OBJCOPY)
    install(CODE "
        foreach(_tool lumicord lumicord-cli)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_program}/\${_tool}\"
                RESULT_VARIABLE _status)
            if(NOT _status EQUAL 0)
                message(FATAL_ERROR \"objcopy failed on \${_tool}\")
            endif()
        endforeach()")
endif()
# What the program only reads lies in share/lumicord/; the program directory links to it.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/Skin ${CMAKE_SOURCE_DIR}/resources/Languages
    DESTINATION share/lumicord PATTERN .keep EXCLUDE)
install(FILES ${LUMICORD_PROGRAM_DIR}/ExcelTemplate/Template.xls
    DESTINATION share/lumicord/ExcelTemplate)
install(FILES ${CMAKE_SOURCE_DIR}/resources/IniTemplate/Config.ini
    DESTINATION share/lumicord/IniTemplate)

# The marker that tells the program it is installed: it then writes only to the user's data
# folder (even as root) and names the lumicord group where a build names setcap.
file(WRITE ${_staged}/installed-program
    "This program directory was installed; Lumicord writes to ~/.local/share/lumicord.\n")
install(FILES ${_staged}/installed-program DESTINATION ${_program})

# The links are made here and installed as links.
file(MAKE_DIRECTORY ${_staged}/bin ${_staged}/program)
foreach(_tool lumicord lumicord-cli)
    file(CREATE_LINK ../${_program}/${_tool} ${_staged}/bin/${_tool} SYMBOLIC)
    install(FILES ${_staged}/bin/${_tool} DESTINATION bin)
endforeach()
foreach(_folder Skin Languages ExcelTemplate IniTemplate)
    file(CREATE_LINK ../../share/lumicord/${_folder} ${_staged}/program/${_folder} SYMBOLIC)
    install(FILES ${_staged}/program/${_folder} DESTINATION ${_program})
endforeach()

install(FILES ${_packaging}/${LUMICORD_APP_ID}.desktop DESTINATION share/applications)

# The screenshot the metainfo names is the devices page of docs/; its size goes in as well.
file(READ ${CMAKE_SOURCE_DIR}/docs/devices-page.png _png LIMIT 24 HEX)
string(SUBSTRING "${_png}" 32 8 _width_hex)
string(SUBSTRING "${_png}" 40 8 _height_hex)
math(EXPR LUMICORD_SCREENSHOT_WIDTH "0x${_width_hex}")
math(EXPR LUMICORD_SCREENSHOT_HEIGHT "0x${_height_hex}")
configure_file(${_packaging}/${LUMICORD_APP_ID}.metainfo.xml.in
    ${_staged}/${LUMICORD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_staged}/${LUMICORD_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The icon in the hicolor theme, drawn at each size by the skin generator.
set(_sizes 16 22 24 32 48 64 128 256)
set(_icons)
foreach(_size ${_sizes})
    list(APPEND _icons ${_staged}/hicolor/${_size}x${_size}/apps/${LUMICORD_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${_icons}
    COMMAND lumicord-skingen --icons ${_staged}/hicolor ${LUMICORD_APP_ID}
    DEPENDS lumicord-skingen
    COMMENT "Drawing the application icon at the theme's sizes"
    VERBATIM)

# Manual pages and the changelog, compressed the way Debian ships them.
set(_compressed)
foreach(_page lumicord lumicord-cli)
    add_custom_command(OUTPUT ${_staged}/man/${_page}.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_staged}/man
        COMMAND sh -c "gzip -9nc \"$0\" >\"$1\"" ${_packaging}/man/${_page}.1
            ${_staged}/man/${_page}.1.gz
        DEPENDS ${_packaging}/man/${_page}.1
        VERBATIM)
    list(APPEND _compressed ${_staged}/man/${_page}.1.gz)
    install(FILES ${_staged}/man/${_page}.1.gz DESTINATION share/man/man1)
endforeach()
add_custom_command(OUTPUT ${_staged}/doc/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_staged}/doc
    COMMAND sh -c "gzip -9nc \"$0\" >\"$1\"" ${_packaging}/debian/changelog
        ${_staged}/doc/changelog.gz
    DEPENDS ${_packaging}/debian/changelog
    VERBATIM)
list(APPEND _compressed ${_staged}/doc/changelog.gz)
add_custom_target(lumicord_install_files ALL DEPENDS ${_icons} ${_compressed})

install(DIRECTORY ${_staged}/hicolor DESTINATION share/icons)
install(FILES ${_staged}/doc/changelog.gz ${_packaging}/debian/copyright
    DESTINATION share/doc/lumicord)
install(FILES ${_packaging}/lintian/lumicord DESTINATION share/lintian/overrides)
