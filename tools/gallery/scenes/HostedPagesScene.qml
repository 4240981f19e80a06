import QtQuick

// The app's own page in its host: every step of the onboarding, light, dark and right to left
// (Hebrew), and the preferences page, light and dark.
Item {
    id: root

    // The page's own controls that lead from its start to each step.
    readonly property var stepClicks: ({
            welcome: [],
            subject: ["#startBtn", "[data-answer=portraits]"],
            purpose: ["#startBtn", "[data-answer=portraits]", "#subjectNext",
                "[data-answer=printing]"],
            account: ["#startBtn", "[data-answer=portraits]", "#subjectNext",
                "[data-answer=printing]", "#purposeNext"],
            done: ["#startBtn", "[data-answer=portraits]", "#subjectNext",
                "[data-answer=printing]", "#purposeNext", "#launchScreenBtn"]
        })
    readonly property var shots: {
        const made = [];
        for (const look of ["light", "dark", "rtl"])
            for (const step of Object.keys(root.stepClicks))
                made.push("onboarding-" + step + "-" + look);
        return made.concat(["preferences-light", "preferences-dark"]);
    }

    function prepare(shot: string): int {
        const parts = shot.split("-");
        const look = parts[parts.length - 1];
        const clicks = parts[0] === "onboarding" ? root.stepClicks[parts[1]]
                                                 : ["[data-answer=landscapes]",
                                                    "[data-answer=sharing]"];
        let script = "nightModeSwitch(" + (look === "dark" ? 1 : 2) + ");";
        for (const control of clicks)
            script += "document.querySelector('" + control + "').click();";
        webPages.showHostedPage(slot, parts[0] === "onboarding" ? "onboarding" : "changePref",
                                look === "rtl" ? "iw" : "en", script);
        return 3000;
    }

    width: 390
    height: 844

    Item {
        id: slot

        anchors.fill: parent
    }
}
