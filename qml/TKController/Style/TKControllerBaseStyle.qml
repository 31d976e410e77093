import QtQuick
import Common

// Model of the mixer screens' style: one typed group per area.
QtObject {
    component TextHolder: QtObject {
        property TextStyle text: TextStyle {}
    }
    component TextStates: QtObject {
        property TextStyle normal: TextStyle {}
        property TextStyle focus: TextStyle {}
    }
    component ColorStates: QtObject {
        property color normal
        property color focus
    }
    component ActiveInactive: QtObject {
        property color active
        property color inactive
    }
    component StrokeFill: QtObject {
        property ActiveInactive stroke: ActiveInactive {}
        property ActiveInactive fill: ActiveInactive {}
    }
    component BandColors: QtObject {
        property StrokeFill lowBand: StrokeFill {}
        property StrokeFill midBand: StrokeFill {}
        property StrokeFill highBand: StrokeFill {}
    }
    component SixColors: QtObject {
        property color purple
        property color pink
        property color orange
        property color yellow
        property color skyBlue
        property color green
    }
    component TrimTheme: QtObject {
        property color trimColor
        property color waveHighlightColor
    }
    component TrimThemes: QtObject {
        property TrimTheme purple: TrimTheme {}
        property TrimTheme pink: TrimTheme {}
        property TrimTheme orange: TrimTheme {}
        property TrimTheme yellow: TrimTheme {}
        property TrimTheme skyBlue: TrimTheme {}
        property TrimTheme green: TrimTheme {}
    }
    component OverlayColors: QtObject {
        property color normal
        property color recording
    }

    component GraphHandleStyle: QtObject {
        property TextStates text: TextStates {}
        property ColorStates background: ColorStates {}
    }
    component DetailPopupBody: QtObject {
        property TextStyle headingText: TextStyle {}
    }
    component DetailPopupStyle: QtObject {
        property TextHolder header: TextHolder {}
        property TextHolder sidePane: TextHolder {}
        property DetailPopupBody body: DetailPopupBody {}
    }
    component DetailOverviewStyle: QtObject {
        property TextStyle paramLabel: TextStyle {}
        property TextStyle voiceChangerParamNormalTitle: TextStyle {}
        property TextStyle voiceChangerParamHighlightTitle: TextStyle {}
    }
    component DropdownListStyle: QtObject {
        property TextStyle text: TextStyle {}
    }
    component ModalStyle: QtObject {
        property TextHolder header: TextHolder {}
        property TextHolder body: TextHolder {}
    }
    component TrimEditorStyle: QtObject {
        property color waveActiveColor
        property color waveInactiveColor
        property color currentCursorColor
        property TextStyle primaryText: TextStyle {}
        property TextStyle secondaryText: TextStyle {}
        property TrimThemes themes: TrimThemes {}
    }
    component MenuFooter: QtObject {
        property TextStyle versionText: TextStyle {}
        property TextStyle copyrightText: TextStyle {}
    }
    component MenuStyle: QtObject {
        property TextHolder listItem: TextHolder {}
        property MenuFooter footer: MenuFooter {}
        property TextStyle tableText: TextStyle {}
        property TextStyle sectionText: TextStyle {}
        property TextStyle descriptionText: TextStyle {}
    }
    component SoundCheckStyle: QtObject {
        property TextStyle descriptionText: TextStyle {}
        property TextStyle headingText: TextStyle {}
        property TextHolder nextButton: TextHolder {}
        property TextStyle inputMeterText: TextStyle {}
    }
    component SimpleModeStyle: QtObject {
        property TextStyle headingText: TextStyle {}
        property TextStyle labelText: TextStyle {}
        property TextStyle buttonText: TextStyle {}
    }
    component Colors: QtObject {
        property StrokeFill comp: StrokeFill {}
        property StrokeFill ducker: StrokeFill {}
        property BandColors mbc: BandColors {}
        property SixColors padColors: SixColors {}
        property SixColors presetColors: SixColors {}
        property OverlayColors overlayColors: OverlayColors {}
        property color recording
        property color soundCheckBgPrimary
        property color soundCheckBgSecondary
        property color soundCheckAccent
    }
    component Texts: QtObject {
        property TextStyle parameterControl: TextStyle {}
        property TextStyle overviewBoxTitle: TextStyle {}
        property TextStyle buttonNormal: TextStyle {}
    }

    property GraphHandleStyle graphHandle: GraphHandleStyle {}
    property DetailPopupStyle detailPopup: DetailPopupStyle {}
    property DetailOverviewStyle detailOverview: DetailOverviewStyle {}
    property DropdownListStyle dropdownList: DropdownListStyle {}
    property ModalStyle modal: ModalStyle {}
    property TrimEditorStyle trimEditor: TrimEditorStyle {}
    property MenuStyle menu: MenuStyle {}
    property SoundCheckStyle soundCheck: SoundCheckStyle {}
    property SimpleModeStyle simpleMode: SimpleModeStyle {}
    property Colors colors: Colors {}
    property Texts texts: Texts {}
}
