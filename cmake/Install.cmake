# Installing and packaging: the program, its shared layers (and the importer's accessor library) in
# a private folder, the content under share/atomroom (where the installed program looks), the desktop
# entry, the icon, the AppStream metainfo and the man page; CPack makes a .deb of it.

# The layers are private to the program: lib/atomroom, found through the program's run path.
set(ATOMROOM_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/atomroom)
file(RELATIVE_PATH libdir_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ATOMROOM_PRIVATE_LIBDIR})

set(layers)
foreach(layer host services framework ui flocking assimp_accessors modelimport app)
  if(TARGET ${layer})
    list(APPEND layers ${layer})
    set_target_properties(${layer} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
endforeach()
set_target_properties(atomroom PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir_from_bin}")

install(TARGETS atomroom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${layers} LIBRARY DESTINATION ${ATOMROOM_PRIVATE_LIBDIR} NAMELINK_SKIP)
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/atomroom
        PATTERN "tools" EXCLUDE PATTERN "*.py" EXCLUDE)
install(FILES packaging/org.atomroom.AtomRoom.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.atomroom.AtomRoom.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/org.atomroom.AtomRoom.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/org.atomroom.AtomRoom.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES packaging/atomroom.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/atomroom RENAME copyright)
install(FILES CHANGELOG.md README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/atomroom)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME atomroom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Atom Room developers <atomroom@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick any of the 118 elements and place its atom in the room: a nucleus of protons and neutrons \
and its electrons on Bohr rings or as a quantum cloud, with a label that links to the element's \
encyclopedia page.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies are read from the binaries; fonts, GL drivers and the page opener are not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
# The windowing library and Xlib are loaded at run time, so the library scan does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libegl-mesa0, libsdl2-2.0-0, libx11-6, fonts-noto-core, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
