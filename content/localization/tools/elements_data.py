"""The 118 elements as typed in: term stem, symbol, names in the five languages, mass number.

Columns: atomic number, stem, symbol, English, German, French, Spanish, Arabic, mass number of the most
common isotope (for unstable elements: the longest-lived one).
"""

ELEMENTS = [
    (1, "hydrogen", "H", "Hydrogen", "Wasserstoff", "Hydrogène", "Hidrógeno", "هيدروجين", 1),
    (2, "helium", "He", "Helium", "Helium", "Hélium", "Helio", "هيليوم", 4),
    (3, "lithium", "Li", "Lithium", "Lithium", "Lithium", "Litio", "ليثيوم", 7),
    (4, "beryllium", "Be", "Beryllium", "Beryllium", "Béryllium", "Berilio", "بيريليوم", 9),
    (5, "boron", "B", "Boron", "Bor", "Bore", "Boro", "بورون", 11),
    (6, "carbon", "C", "Carbon", "Kohlenstoff", "Carbone", "Carbono", "كربون", 12),
    (7, "nitrogen", "N", "Nitrogen", "Stickstoff", "Azote", "Nitrógeno", "نيتروجين", 14),
    (8, "oxygen", "O", "Oxygen", "Sauerstoff", "Oxygène", "Oxígeno", "أكسجين", 16),
    (9, "fluorine", "F", "Fluorine", "Fluor", "Fluor", "Flúor", "فلور", 19),
    (10, "neon", "Ne", "Neon", "Neon", "Néon", "Neón", "نيون", 20),
    (11, "sodium", "Na", "Sodium", "Natrium", "Sodium", "Sodio", "صوديوم", 23),
    (12, "magnesium", "Mg", "Magnesium", "Magnesium", "Magnésium", "Magnesio", "مغنيسيوم", 24),
    (13, "aluminium", "Al", "Aluminium", "Aluminium", "Aluminium", "Aluminio", "ألومنيوم", 27),
    (14, "silicon", "Si", "Silicon", "Silicium", "Silicium", "Silicio", "سيليكون", 28),
    (15, "phosphorus", "P", "Phosphorus", "Phosphor", "Phosphore", "Fósforo", "فسفور", 31),
    (16, "sulfur", "S", "Sulfur", "Schwefel", "Soufre", "Azufre", "كبريت", 32),
    (17, "chlorine", "Cl", "Chlorine", "Chlor", "Chlore", "Cloro", "كلور", 35),
    (18, "argon", "Ar", "Argon", "Argon", "Argon", "Argón", "آرغون", 40),
    (19, "potassium", "K", "Potassium", "Kalium", "Potassium", "Potasio", "بوتاسيوم", 39),
    (20, "calcium", "Ca", "Calcium", "Calcium", "Calcium", "Calcio", "كالسيوم", 40),
    (21, "scandium", "Sc", "Scandium", "Scandium", "Scandium", "Escandio", "سكانديوم", 45),
    (22, "titanium", "Ti", "Titanium", "Titan", "Titane", "Titanio", "تيتانيوم", 48),
    (23, "vanadium", "V", "Vanadium", "Vanadium", "Vanadium", "Vanadio", "فاناديوم", 51),
    (24, "chromium", "Cr", "Chromium", "Chrom", "Chrome", "Cromo", "كروم", 52),
    (25, "manganese", "Mn", "Manganese", "Mangan", "Manganèse", "Manganeso", "منغنيز", 55),
    (26, "iron", "Fe", "Iron", "Eisen", "Fer", "Hierro", "حديد", 56),
    (27, "cobalt", "Co", "Cobalt", "Cobalt", "Cobalt", "Cobalto", "كوبالت", 59),
    (28, "nickel", "Ni", "Nickel", "Nickel", "Nickel", "Níquel", "نيكل", 58),
    (29, "copper", "Cu", "Copper", "Kupfer", "Cuivre", "Cobre", "نحاس", 63),
    (30, "zinc", "Zn", "Zinc", "Zink", "Zinc", "Zinc", "زنك", 64),
    (31, "gallium", "Ga", "Gallium", "Gallium", "Gallium", "Galio", "غاليوم", 69),
    (32, "germanium", "Ge", "Germanium", "Germanium", "Germanium", "Germanio", "جرمانيوم", 74),
    (33, "arsenic", "As", "Arsenic", "Arsen", "Arsenic", "Arsénico", "زرنيخ", 75),
    (34, "selenium", "Se", "Selenium", "Selen", "Sélénium", "Selenio", "سيلينيوم", 80),
    (35, "bromine", "Br", "Bromine", "Brom", "Brome", "Bromo", "بروم", 79),
    (36, "krypton", "Kr", "Krypton", "Krypton", "Krypton", "Kriptón", "كريبتون", 84),
    (37, "rubidium", "Rb", "Rubidium", "Rubidium", "Rubidium", "Rubidio", "روبيديوم", 85),
    (38, "strontium", "Sr", "Strontium", "Strontium", "Strontium", "Estroncio", "سترونشيوم", 88),
    (39, "yttrium", "Y", "Yttrium", "Yttrium", "Yttrium", "Itrio", "إتريوم", 89),
    (40, "zirconium", "Zr", "Zirconium", "Zirconium", "Zirconium", "Circonio", "زركونيوم", 90),
    (41, "niobium", "Nb", "Niobium", "Niob", "Niobium", "Niobio", "نيوبيوم", 93),
    (42, "molybdenum", "Mo", "Molybdenum", "Molybdän", "Molybdène", "Molibdeno", "موليبدنوم", 98),
    (43, "technetium", "Tc", "Technetium", "Technetium", "Technétium", "Tecnecio", "تكنيشيوم", 98),
    (44, "ruthenium", "Ru", "Ruthenium", "Ruthenium", "Ruthénium", "Rutenio", "روثينيوم", 102),
    (45, "rhodium", "Rh", "Rhodium", "Rhodium", "Rhodium", "Rodio", "روديوم", 103),
    (46, "palladium", "Pd", "Palladium", "Palladium", "Palladium", "Paladio", "بالاديوم", 106),
    (47, "silver", "Ag", "Silver", "Silber", "Argent", "Plata", "فضة", 107),
    (48, "cadmium", "Cd", "Cadmium", "Cadmium", "Cadmium", "Cadmio", "كادميوم", 114),
    (49, "indium", "In", "Indium", "Indium", "Indium", "Indio", "إنديوم", 115),
    (50, "tin", "Sn", "Tin", "Zinn", "Étain", "Estaño", "قصدير", 120),
    (51, "antimony", "Sb", "Antimony", "Antimon", "Antimoine", "Antimonio", "أنتيمون", 121),
    (52, "tellurium", "Te", "Tellurium", "Tellur", "Tellure", "Telurio", "تيلوريوم", 130),
    (53, "iodine", "I", "Iodine", "Iod", "Iode", "Yodo", "يود", 127),
    (54, "xenon", "Xe", "Xenon", "Xenon", "Xénon", "Xenón", "زينون", 132),
    (55, "caesium", "Cs", "Caesium", "Caesium", "Césium", "Cesio", "سيزيوم", 133),
    (56, "barium", "Ba", "Barium", "Barium", "Baryum", "Bario", "باريوم", 138),
    (57, "lanthanum", "La", "Lanthanum", "Lanthan", "Lanthane", "Lantano", "لانثانوم", 139),
    (58, "cerium", "Ce", "Cerium", "Cer", "Cérium", "Cerio", "سيريوم", 140),
    (59, "praseodymium", "Pr", "Praseodymium", "Praseodym", "Praséodyme", "Praseodimio", "براسيوديميوم", 141),
    (60, "neodymium", "Nd", "Neodymium", "Neodym", "Néodyme", "Neodimio", "نيوديميوم", 142),
    (61, "promethium", "Pm", "Promethium", "Promethium", "Prométhium", "Prometio", "بروميثيوم", 145),
    (62, "samarium", "Sm", "Samarium", "Samarium", "Samarium", "Samario", "ساماريوم", 152),
    (63, "europium", "Eu", "Europium", "Europium", "Europium", "Europio", "يوروبيوم", 153),
    (64, "gadolinium", "Gd", "Gadolinium", "Gadolinium", "Gadolinium", "Gadolinio", "غادولينيوم", 158),
    (65, "terbium", "Tb", "Terbium", "Terbium", "Terbium", "Terbio", "تيربيوم", 159),
    (66, "dysprosium", "Dy", "Dysprosium", "Dysprosium", "Dysprosium", "Disprosio", "ديسبروسيوم", 164),
    (67, "holmium", "Ho", "Holmium", "Holmium", "Holmium", "Holmio", "هولميوم", 165),
    (68, "erbium", "Er", "Erbium", "Erbium", "Erbium", "Erbio", "إربيوم", 166),
    (69, "thulium", "Tm", "Thulium", "Thulium", "Thulium", "Tulio", "ثوليوم", 169),
    (70, "ytterbium", "Yb", "Ytterbium", "Ytterbium", "Ytterbium", "Iterbio", "إتيربيوم", 174),
    (71, "lutetium", "Lu", "Lutetium", "Lutetium", "Lutécium", "Lutecio", "لوتيشيوم", 175),
    (72, "hafnium", "Hf", "Hafnium", "Hafnium", "Hafnium", "Hafnio", "هافنيوم", 180),
    (73, "tantalum", "Ta", "Tantalum", "Tantal", "Tantale", "Tántalo", "تانتالوم", 181),
    (74, "tungsten", "W", "Tungsten", "Wolfram", "Tungstène", "Wolframio", "تنغستن", 184),
    (75, "rhenium", "Re", "Rhenium", "Rhenium", "Rhénium", "Renio", "رينيوم", 187),
    (76, "osmium", "Os", "Osmium", "Osmium", "Osmium", "Osmio", "أوزميوم", 192),
    (77, "iridium", "Ir", "Iridium", "Iridium", "Iridium", "Iridio", "إريديوم", 193),
    (78, "platinum", "Pt", "Platinum", "Platin", "Platine", "Platino", "بلاتين", 195),
    (79, "gold", "Au", "Gold", "Gold", "Or", "Oro", "ذهب", 197),
    (80, "mercury", "Hg", "Mercury", "Quecksilber", "Mercure", "Mercurio", "زئبق", 202),
    (81, "thallium", "Tl", "Thallium", "Thallium", "Thallium", "Talio", "ثاليوم", 205),
    (82, "lead", "Pb", "Lead", "Blei", "Plomb", "Plomo", "رصاص", 208),
    (83, "bismuth", "Bi", "Bismuth", "Bismut", "Bismuth", "Bismuto", "بزموت", 209),
    (84, "polonium", "Po", "Polonium", "Polonium", "Polonium", "Polonio", "بولونيوم", 209),
    (85, "astatine", "At", "Astatine", "Astat", "Astate", "Ástato", "أستاتين", 210),
    (86, "radon", "Rn", "Radon", "Radon", "Radon", "Radón", "رادون", 222),
    (87, "francium", "Fr", "Francium", "Francium", "Francium", "Francio", "فرانسيوم", 223),
    (88, "radium", "Ra", "Radium", "Radium", "Radium", "Radio", "راديوم", 226),
    (89, "actinium", "Ac", "Actinium", "Actinium", "Actinium", "Actinio", "أكتينيوم", 227),
    (90, "thorium", "Th", "Thorium", "Thorium", "Thorium", "Torio", "ثوريوم", 232),
    (91, "protactinium", "Pa", "Protactinium", "Protactinium", "Protactinium", "Protactinio", "بروتكتينيوم", 231),
    (92, "uranium", "U", "Uranium", "Uran", "Uranium", "Uranio", "يورانيوم", 238),
    (93, "neptunium", "Np", "Neptunium", "Neptunium", "Neptunium", "Neptunio", "نبتونيوم", 237),
    (94, "plutonium", "Pu", "Plutonium", "Plutonium", "Plutonium", "Plutonio", "بلوتونيوم", 244),
    (95, "americium", "Am", "Americium", "Americium", "Américium", "Americio", "أمريسيوم", 243),
    (96, "curium", "Cm", "Curium", "Curium", "Curium", "Curio", "كوريوم", 247),
    (97, "berkelium", "Bk", "Berkelium", "Berkelium", "Berkélium", "Berkelio", "بركيليوم", 247),
    (98, "californium", "Cf", "Californium", "Californium", "Californium", "Californio", "كاليفورنيوم", 251),
    (99, "einsteinium", "Es", "Einsteinium", "Einsteinium", "Einsteinium", "Einstenio", "أينشتاينيوم", 252),
    (100, "fermium", "Fm", "Fermium", "Fermium", "Fermium", "Fermio", "فيرميوم", 257),
    (101, "mendelevium", "Md", "Mendelevium", "Mendelevium", "Mendélévium", "Mendelevio", "مندليفيوم", 258),
    (102, "nobelium", "No", "Nobelium", "Nobelium", "Nobélium", "Nobelio", "نوبليوم", 259),
    (103, "lawrencium", "Lr", "Lawrencium", "Lawrencium", "Lawrencium", "Lawrencio", "لورنسيوم", 266),
    (104, "rutherfordium", "Rf", "Rutherfordium", "Rutherfordium", "Rutherfordium", "Rutherfordio", "رذرفورديوم", 267),
    (105, "dubnium", "Db", "Dubnium", "Dubnium", "Dubnium", "Dubnio", "دوبنيوم", 268),
    (106, "seaborgium", "Sg", "Seaborgium", "Seaborgium", "Seaborgium", "Seaborgio", "سيبورغيوم", 269),
    (107, "bohrium", "Bh", "Bohrium", "Bohrium", "Bohrium", "Bohrio", "بوريوم", 270),
    (108, "hassium", "Hs", "Hassium", "Hassium", "Hassium", "Hasio", "هاسيوم", 269),
    (109, "meitnerium", "Mt", "Meitnerium", "Meitnerium", "Meitnérium", "Meitnerio", "مايتنريوم", 278),
    (110, "darmstadtium", "Ds", "Darmstadtium", "Darmstadtium", "Darmstadtium", "Darmstatio", "دارمشتاتيوم", 281),
    (111, "roentgenium", "Rg", "Roentgenium", "Roentgenium", "Roentgenium", "Roentgenio", "رونتجينيوم", 282),
    (112, "copernicium", "Cn", "Copernicium", "Copernicium", "Copernicium", "Copernicio", "كوبرنيسيوم", 285),
    (113, "nihonium", "Nh", "Nihonium", "Nihonium", "Nihonium", "Nihonio", "نيهونيوم", 286),
    (114, "flerovium", "Fl", "Flerovium", "Flerovium", "Flérovium", "Flerovio", "فليروفيوم", 289),
    (115, "moscovium", "Mc", "Moscovium", "Moscovium", "Moscovium", "Moscovio", "موسكوفيوم", 290),
    (116, "livermorium", "Lv", "Livermorium", "Livermorium", "Livermorium", "Livermorio", "ليفرموريوم", 293),
    (117, "tennessine", "Ts", "Tennessine", "Tenness", "Tennesse", "Teneso", "تينيسين", 294),
    (118, "oganesson", "Og", "Oganesson", "Oganesson", "Oganesson", "Oganesón", "أوغانيسون", 294),
]

# Encyclopedia article titles where they differ from the element's name in that language
# (the plain name is taken by another subject there).
ARTICLE_TITLES = {
    "en": {"mercury": "Mercury (element)"},
    "de": {"titanium": "Titan (Element)"},
    "fr": {"mercury": "Mercure (chimie)"},
    "es": {
        "indium": "Indio (elemento)",
        "mercury": "Mercurio (elemento)",
        "radium": "Radio (elemento)",
        "tantalum": "Tántalo (elemento)",
    },
    "ar": {},
}

# Ground states that the filling order (Madelung rule) does not give, as standard periodic tables list
# them: subshell occupancies that replace the rule's result ("4s": 1 ...). Superheavy entries are
# predictions.
FILLING_EXCEPTIONS = {
    24: {"3d": 5, "4s": 1},  # Cr
    29: {"3d": 10, "4s": 1},  # Cu
    41: {"4d": 4, "5s": 1},  # Nb
    42: {"4d": 5, "5s": 1},  # Mo
    44: {"4d": 7, "5s": 1},  # Ru
    45: {"4d": 8, "5s": 1},  # Rh
    46: {"4d": 10, "5s": 0},  # Pd
    47: {"4d": 10, "5s": 1},  # Ag
    57: {"4f": 0, "5d": 1},  # La
    58: {"4f": 1, "5d": 1},  # Ce
    64: {"4f": 7, "5d": 1},  # Gd
    78: {"5d": 9, "6s": 1},  # Pt
    79: {"5d": 10, "6s": 1},  # Au
    89: {"5f": 0, "6d": 1},  # Ac
    90: {"5f": 0, "6d": 2},  # Th
    91: {"5f": 2, "6d": 1},  # Pa
    92: {"5f": 3, "6d": 1},  # U
    93: {"5f": 4, "6d": 1},  # Np
    96: {"5f": 7, "6d": 1},  # Cm
    103: {"6d": 0, "7p": 1},  # Lr
}
